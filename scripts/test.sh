#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test twice: in a plain
# release build (build/) and with AddressSanitizer and UndefinedBehaviorSanitizer
# (build-sanitize/), where any report fails the run. Between them, a packager's
# build in a minimal Debian chroot (scripts/packager-build.sh). Then the
# concurrency test under ThreadSanitizer (build-tsan/), a short run of every
# fuzz target, the suite of cross builds for arm64 and armhf (build-arm64/,
# build-armhf/) under qemu-user, and an arm64 build without an emulator.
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

# The same suite on 64-bit and 32-bit ARM: cross-built with the shipped
# toolchain files and run under qemu-user through CTest, which starts every
# test program (gtest's discovery included) through the toolchain's emulator.
# Tests that would load the target's library into this machine's own host
# programs (lv2info, lv2file, jalv, valgrind) are reported as skipped.
echo "==> cross builds for arm64 and armhf, tests under qemu-user"
require_architectures arm64 armhf
require_packages "${CROSS_PACKAGES[@]}" $(cross_target_packages arm64) $(cross_target_packages armhf)
for target in arm64:aarch64-linux-gnu armhf:arm-linux-gnueabihf; do
    arch=${target%%:*}
    cmake -S . -B "build-$arch" -DCMAKE_BUILD_TYPE=Release -DDUSKHAVEN_WERROR=ON \
        -DCMAKE_TOOLCHAIN_FILE="cmake/toolchains/${target#*:}.cmake"
    cmake --build "build-$arch" -j "$jobs"
    ctest --test-dir "build-$arch" --output-on-failure --timeout 900 -j "$jobs"
done
# A cross build as any arm64 toolchain file gives it, with no emulator and no
# tests: the bundle must still be complete, its descriptions the checked-in
# ones, byte for byte what the arm64 libraries themselves wrote in build-arm64/.
echo "==> arm64 cross build without an emulator"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cat >"$scratch/arm64.cmake" <<'TOOLCHAIN'
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm64)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(PKG_CONFIG_EXECUTABLE aarch64-linux-gnu-pkg-config)
TOOLCHAIN
# Configured afresh each time: the build tree would remember the old toolchain file.
rm -rf build-arm64-noemulator
cmake -S . -B build-arm64-noemulator -DCMAKE_BUILD_TYPE=Release -DDUSKHAVEN_WERROR=ON -DBUILD_TESTING=OFF \
    -DCMAKE_TOOLCHAIN_FILE="$scratch/arm64.cmake"
cmake --build build-arm64-noemulator -j "$jobs"
DESTDIR="$scratch/stage" cmake --install build-arm64-noemulator >/dev/null
tests/install/check-staged-bundle.sh "$scratch/stage" /usr/local/lib/lv2/Duskhaven.lv2 \
    build-arm64-noemulator/lv2/Duskhaven.lv2
for description in Duskhaven.ttl DuskhavenMix.ttl; do
    cmp build-arm64-noemulator/lv2/Duskhaven.lv2/$description build-arm64/lv2/Duskhaven.lv2/$description
done
