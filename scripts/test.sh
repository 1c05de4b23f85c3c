#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test twice: in a plain
# release build (build/) and with AddressSanitizer and UndefinedBehaviorSanitizer
# (build-sanitize/), where any report fails the run. Between them, a packager's
# build in a minimal Debian chroot (scripts/packager-build.sh). Then the
# concurrency test under ThreadSanitizer (build-tsan/) and a short run of every
# fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/packages.sh
require_packages "${BUILD_PACKAGES[@]}" "${HOST_PACKAGES[@]}" "${BENCH_BUILD_PACKAGES[@]}" "${PRODUCT_PACKAGES[@]}"
# A comma-decimal locale for the description's locale tests, in UTF-8 and in a
# single-byte charset whose letters above 127 the character classes accept.
source scripts/lib/locales.sh
require_locales "de_DE.UTF-8 UTF-8" "de_DE ISO-8859-1"

jobs=$(nproc)

echo "==> plain build"
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DDUSKHAVEN_WERROR=ON
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure --timeout 600 -j "$jobs"

echo "==> packager build"
scripts/packager-build.sh

echo "==> sanitizer build"
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDUSKHAVEN_SANITIZE=ON -DDUSKHAVEN_WERROR=ON
cmake --build build-sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1 \
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    ctest --test-dir build-sanitize --output-on-failure --timeout 600 -j "$jobs"

# Reliability: the concurrency test under ThreadSanitizer (its own build, as
# TSan cannot share a process with ASan), then every fuzz target briefly.
echo "==> thread sanitizer build"
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDUSKHAVEN_THREAD_SANITIZE=ON -DDUSKHAVEN_WERROR=ON
cmake --build build-tsan -j "$jobs" --target concurrency_tests
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
    ctest --test-dir build-tsan -R '^ConcurrentHost\.' --output-on-failure --no-tests=error
echo "==> fuzzing, 30 s per target (scripts/fuzz.sh SECONDS for a long run)"
scripts/fuzz.sh 30
