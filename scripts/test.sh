#!/usr/bin/env bash
# scripts/test.sh [--no-install] [STAGE...]
# Installs what is missing (scripts/install-deps.sh; not with --no-install),
# then runs the named stages, by default all of them in this order:
#   plain             the whole suite in a release build (build/)
#   packager          a packager's build in a minimal Debian chroot
#                     (scripts/packager-build.sh)
#   sanitize          the whole suite with AddressSanitizer and
#                     UndefinedBehaviorSanitizer (build-sanitize/), where any
#                     report fails the run
#   tsan              the concurrency test under ThreadSanitizer (build-tsan/)
#   fuzz              every fuzz target for 30 s (scripts/fuzz.sh)
#   arm64, armhf      the suite of the cross builds under qemu-user
#                     (build-arm64/, build-armhf/)
#   arm64-noemulator  an arm64 build whose toolchain file names no emulator;
#                     its bundle is compared with the arm64 stage's
# Each build is a preset of CMakePresets.json, with every warning an error.
# The libraries are named from the root of the tree, where the script runs.
# shellcheck source-path=SCRIPTDIR/..
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/packages.sh

install=1
if [ "${1:-}" = --no-install ]; then
    install=0
    shift
fi
[ $# -gt 0 ] || set -- "${TEST_STAGES[@]}"
for stage in "$@"; do
    [[ " ${TEST_STAGES[*]} " == *" $stage "* ]] || {
        echo "test.sh: no stage '$stage'; the stages: ${TEST_STAGES[*]}" >&2
        exit 2
    }
done
[ "$install" -eq 0 ] || scripts/install-deps.sh "$@"

jobs=$(nproc)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Configures, builds and tests one preset.
run_preset() {
    cmake --preset "$1"
    cmake --build --preset "$1" -j "$jobs"
    ctest --preset "$1" -j "$jobs"
}

# A cross build as any arm64 toolchain file gives it, with no emulator and no
# tests: the bundle must still be complete, its descriptions the checked-in
# ones, byte for byte what the arm64 libraries themselves wrote in build-arm64/,
# and its manifest and presets those of the arm64 build.
check_arm64_without_emulator() {
    local built=build-arm64-noemulator/lv2/Duskhaven.lv2 reference=build-arm64/lv2/Duskhaven.lv2 document
    [ -d "$reference" ] || { echo "test.sh: arm64-noemulator compares with $reference: run the arm64 stage first" >&2; exit 1; }
    # Configured afresh each time: a build tree made by an older run may name
    # a toolchain file that is gone.
    cmake --preset arm64-noemulator --fresh
    cmake --build --preset arm64-noemulator -j "$jobs"
    DESTDIR="$scratch/stage" cmake --install build-arm64-noemulator >/dev/null
    tests/install/check-staged-bundle.sh "$scratch/stage" /usr/local/lib/lv2/Duskhaven.lv2 "$built"
    for document in "$built"/*.ttl; do
        cmp "$document" "$reference/${document##*/}"
    done
}

for stage in "$@"; do
    case $stage in
        plain) echo "==> plain build"; run_preset plain ;;
        packager) echo "==> packager build"; scripts/packager-build.sh --no-install ;;
        sanitize) echo "==> sanitizer build"; run_preset sanitize ;;
        # Its own build, as TSan cannot share a process with ASan.
        tsan) echo "==> thread sanitizer build"; run_preset tsan ;;
        fuzz)
            echo "==> fuzzing, 30 s per target (scripts/fuzz.sh SECONDS for a long run)"
            scripts/fuzz.sh --no-install 30
            ;;
        # Cross-built with the shipped toolchain files and run under qemu-user
        # through CTest, which starts every test program (gtest's discovery
        # included) through the toolchain's emulator. Tests that would load
        # the target's library into this machine's own host programs (lv2info,
        # lv2file, jalv, valgrind) are reported as skipped.
        arm64 | armhf) echo "==> cross build for $stage, tests under qemu-user"; run_preset "$stage" ;;
        arm64-noemulator) echo "==> arm64 cross build without an emulator"; check_arm64_without_emulator ;;
    esac
done
