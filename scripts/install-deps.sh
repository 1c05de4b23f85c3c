#!/usr/bin/env bash
# scripts/install-deps.sh [STEP...]
# Installs what the named steps need and this machine lacks: Debian packages
# (the lists are in scripts/lib/packages.sh), the foreign architectures of
# the cross builds, and the locales of the description tests. A step is a
# stage of scripts/test.sh (plain, packager, sanitize, tsan, fuzz, arm64,
# armhf, arm64-noemulator), bench (scripts/bench.sh) or demo
# (scripts/demo.sh); with none, every stage of scripts/test.sh. The scripts
# call it themselves unless given --no-install.
# The libraries are named from the root of the tree, where the script runs.
# shellcheck source-path=SCRIPTDIR/..
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/packages.sh
source scripts/lib/locales.sh

[ $# -gt 0 ] || set -- "${TEST_STAGES[@]}"

packages=()
architectures=()
locales=0
for step in "$@"; do
    case $step in
        plain | sanitize)
            packages+=("${BUILD_PACKAGES[@]}" "${HOST_PACKAGES[@]}" "${LINT_PACKAGES[@]}" "${BENCH_BUILD_PACKAGES[@]}"
                       "${PRODUCT_PACKAGES[@]}")
            locales=1
            ;;
        tsan) packages+=("${BUILD_PACKAGES[@]}") ;;
        packager) packages+=("${CHROOT_PACKAGES[@]}") ;;
        fuzz) packages+=("${BUILD_PACKAGES[@]}" "${FUZZ_PACKAGES[@]}") ;;
        arm64 | armhf | arm64-noemulator)
            arch=${step%-noemulator}
            architectures+=("$arch")
            packages+=("${CROSS_PACKAGES[@]}")
            mapfile -t -O "${#packages[@]}" packages < <(cross_target_packages "$arch")
            ;;
        bench) packages+=("${BUILD_PACKAGES[@]}" "${BENCH_PACKAGES[@]}") ;;
        demo) packages+=("${BUILD_PACKAGES[@]}" "${PRODUCT_PACKAGES[@]}") ;;
        *)
            echo "install-deps.sh: no step '$step'; the steps: ${TEST_STAGES[*]} bench demo" >&2
            exit 2
            ;;
    esac
done

[ ${#architectures[@]} -eq 0 ] || require_architectures "${architectures[@]}"
# Each package once, in the order first named.
declare -A named=()
unique=()
for package in "${packages[@]}"; do
    [ -n "${named[$package]:-}" ] && continue
    named[$package]=1
    unique+=("$package")
done
require_packages "${unique[@]}"
# A comma-decimal locale for the description's locale tests, in UTF-8 and in a
# single-byte charset whose letters above 127 the character classes accept.
[ "$locales" -eq 0 ] || require_locales "de_DE.UTF-8 UTF-8" "de_DE ISO-8859-1"
