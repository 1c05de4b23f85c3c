#!/usr/bin/env bash
# Installs what is missing, builds a release tree, runs the benchmark program
# (arguments go to it, e.g. --benchmark_filter=settled), then times Duskhaven
# and the peer reverbs from Debian with lilv's lv2bench: same frame count,
# same block size, several rounds, the best round of each kept.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/packages.sh
require_packages "${BUILD_PACKAGES[@]}" "${BENCH_PACKAGES[@]}"

echo "==> release build"
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DDUSKHAVEN_BENCHMARKS=ON >/dev/null
cmake --build build -j "$(nproc)" --target Duskhaven duskhaven_bench

echo "==> benchmark program"
./build/bench/duskhaven_bench --benchmark_repetitions=3 "$@"

frames=${LV2BENCH_FRAMES:-4800000}
block=512
rounds=${LV2BENCH_ROUNDS:-5}
uri=$(sed -n 's/^DUSKHAVEN_PLUGIN_URI:STRING=//p' build/CMakeCache.txt)

# The build tree is the bundle once it carries its own manifest; until then a
# scratch bundle describes the module through its dynamic manifest.
lv2_dir=build/lv2
if [ ! -f "$lv2_dir/Duskhaven.lv2/manifest.ttl" ]; then
    lv2_dir=build/bench-lv2
    mkdir -p "$lv2_dir/Duskhaven.lv2"
    ln -sf "$PWD/build/lv2/Duskhaven.lv2/Duskhaven.so" "$lv2_dir/Duskhaven.lv2/Duskhaven.so"
    cat >"$lv2_dir/Duskhaven.lv2/manifest.ttl" <<TTL
@prefix lv2: <http://lv2plug.in/ns/lv2core#> .
@prefix dman: <http://lv2plug.in/ns/ext/dynmanifest#> .
<${uri}#dynmanifest> a dman:DynManifest ;
    lv2:binary <Duskhaven.so> .
TTL
fi
export LV2_PATH="$PWD/$lv2_dir:/usr/lib/lv2"

plugins=(
    "Duskhaven|$uri"
    "mda Ambience|http://drobilla.net/plugins/mda/Ambience"
    "swh GVerb|http://plugin.org.uk/swh-plugins/gverb"
    "swh Plate|http://plugin.org.uk/swh-plugins/plate"
    "Calf Reverb|http://calf.sourceforge.net/plugins/Reverb"
    "Invada Early Reflection Reverb|http://invadarecords.com/plugins/lv2/erreverb/sum"
)

echo "==> lv2bench, $frames frames in blocks of $block, best of $rounds rounds"
declare -A best
for ((round = 0; round < rounds; round++)); do
    for entry in "${plugins[@]}"; do
        name=${entry%%|*}
        seconds=$(lv2bench -n "$frames" -b "$block" "${entry#*|}" 2>/dev/null | awk 'NF == 2 { print $1 }')
        [ -n "$seconds" ] || { echo "lv2bench could not run $name" >&2; exit 1; }
        if [ -z "${best[$name]:-}" ] || awk -v a="$seconds" -v b="${best[$name]}" 'BEGIN { exit !(a < b) }'; then
            best[$name]=$seconds
        fi
    done
done

reference=${best[Duskhaven]}
printf '\n%-32s %12s %14s\n' "plug-in" "ns/frame" "vs Duskhaven"
for entry in "${plugins[@]}"; do
    name=${entry%%|*}
    awk -v name="$name" -v s="${best[$name]}" -v ref="$reference" -v frames="$frames" \
        'BEGIN { printf "%-32s %12.2f %13.2fx\n", name, s / frames * 1e9, s / ref }'
done
