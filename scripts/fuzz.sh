#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer and UndefinedBehavior-
# Sanitizer, build-fuzz/) and runs every target at once for the given number of
# seconds (default 600), starting from the seed corpus in fuzz/corpus/<target>.
# Inputs found along the way stay in build-fuzz/corpus/<target>, so later runs
# go on from there; a crashing input lands in build-fuzz/artifacts/. Fails if
# any target finds a fault.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/packages.sh
require_packages "${BUILD_PACKAGES[@]}" "${FUZZ_PACKAGES[@]}"

seconds=${1:-600}
targets=(audio_cycle description)

echo "==> fuzz build"
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 \
    -DDUSKHAVEN_FUZZ=ON -DDUSKHAVEN_WERROR=ON -DBUILD_TESTING=OFF
cmake --build build-fuzz -j "$(nproc)" --target "${targets[@]/#/fuzz_}"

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
