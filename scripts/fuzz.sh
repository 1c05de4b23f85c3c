#!/usr/bin/env bash
# scripts/fuzz.sh [--no-install] [SECONDS]
# Builds the libFuzzer targets (the fuzz preset: AddressSanitizer and
# UndefinedBehaviorSanitizer, build-fuzz/) with the clang that CXX names, by
# default the one scripts/install-deps.sh installs, replays each seed corpus
# (fuzz/corpus/<target>), and runs every target at once for SECONDS (default
# 600), starting from that corpus. Inputs found along the way stay in
# build-fuzz/corpus/<target>, so later runs go on from there; a crashing input
# lands in build-fuzz/artifacts/. Fails if any target finds a fault.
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
[ "$install" -eq 0 ] || scripts/install-deps.sh fuzz

seconds=${1:-600}
# One target per seed corpus.
targets=()
for corpus in fuzz/corpus/*/; do
    corpus=${corpus%/}
    targets+=("${corpus##*/}")
done

echo "==> fuzz build"
# Configured afresh each time, so that the compiler is the one named now (CMake
# reads CXX only when it makes a build tree, and forgets the preset's settings
# when the compiler of an existing one changes); what is built stays built.
cmake --preset fuzz --fresh -DCMAKE_CXX_COMPILER="${CXX:-$FUZZ_CXX}"
cmake --build --preset fuzz -j "$(nproc)"
echo "==> the seed corpora, each input once"
ctest --preset fuzz -j "$(nproc)"

mkdir -p build-fuzz/logs build-fuzz/artifacts
pids=()
for target in "${targets[@]}"; do
    mkdir -p "build-fuzz/corpus/$target"
    echo "==> fuzzing $target for $seconds s (log: build-fuzz/logs/$target.log)"
    # The plug-in's diagnostic lines (expected for foreign events and bad
    # properties) would fill the disk; the fuzzer's own report is kept.
    (
        set +e
        "build-fuzz/fuzz/fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 \
            -artifact_prefix="build-fuzz/artifacts/$target-" \
            "build-fuzz/corpus/$target" "fuzz/corpus/$target" 2>&1 |
            grep -a -v -e ': unknown event type ' -e ': bad port property '
        exit "${PIPESTATUS[0]}"
    ) >"build-fuzz/logs/$target.log" &
    pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
    target=${targets[$i]}
    log=build-fuzz/logs/$target.log
    if wait "${pids[$i]}"; then
        executed=$(grep -a -o 'stat::number_of_executed_units: [0-9]*' "$log" | grep -o '[0-9]*$')
        corpus=$(find "build-fuzz/corpus/$target" -type f | wc -l)
        echo "$target: $executed inputs in $seconds s, no finding; corpus $corpus inputs"
    else
        echo "$target: FAULT FOUND" >&2
        tail -60 "$log" >&2
        failed=1
    fi
done
exit $failed
