/*
 * Points the standard error descriptor at a temporary file and puts the original back on
 * destruction.
 */
#include "tests/support/StderrCapture.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

StderrCapture::StderrCapture() {
    char path[] = "/tmp/duskhaven-stderr-XXXXXX";
    file_ = mkstemp(path);
    if (file_ < 0) throw std::runtime_error("mkstemp failed");
    // The unlinked file lives on through its open descriptor and vanishes once that is closed.
    unlink(path);
    // Text buffered earlier still goes to the original stream.
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    dup2(file_, STDERR_FILENO);
}

StderrCapture::~StderrCapture() {
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
    close(file_);
}

std::string StderrCapture::text() const {
    std::fflush(stderr);
    std::string result;
    char buffer[4096];
    for (off_t offset = 0;;) {
        // pread leaves the file offset, shared with the redirected stream, where writing
        // continues.
        const ssize_t got = pread(file_, buffer, sizeof buffer, offset);
        if (got <= 0) break;
        result.append(buffer, static_cast<size_t>(got));
        offset += got;
    }
    return result;
}
