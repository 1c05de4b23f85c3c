#pragma once

#include <string>

// Redirects the standard error stream into a temporary file for its lifetime;
// text() returns what was written so far.
class StderrCapture {
public:
    StderrCapture();
    ~StderrCapture();
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    std::string text() const;

private:
    int saved_;
    int file_;
};
