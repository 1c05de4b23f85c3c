#!/usr/bin/env bash
# scripts/bench.sh [--no-install] [BENCHMARK ARGUMENT...]
# Installs what is missing (scripts/install-deps.sh bench; not with
# --no-install), builds a release tree with the bundle in build-bench/ (the
# bench preset: no tests, so nothing but the benchmarks' packages is needed),
# then
#   1. runs the benchmark program (arguments go to it, e.g.
#      --benchmark_filter=settled), whose summary also gives what a silent
#      block costs after a tail against an active one, and what the idle
#      path's tracking adds to an active block;
#   2. runs duskhaven_hall_bursts: over a minute of Duskhaven Hall in blocks
#      of 256, the fastest of five runs per block, its slowest block against
#      the median;
#   3. times Duskhaven, Duskhaven Mix and Duskhaven Hall (at their
#      defaults) and the peer reverbs from Debian in the project's own LV2
#      host, duskhaven_peer_bench: one host, one run, the same frames, block
#      length and noise input for all, best of several rounds; lilv's
#      lv2bench times the three and mda Ambience beside it as a cross-check
#      (it cannot host plug-ins that require options or a worker). The
#      table's figures also go to build-bench/peer-cost.dat, and gnuplot
#      draws them as a bar chart of the cost per frame,
#      build-bench/peer-cost.png.
# BENCH_FRAMES and BENCH_ROUNDS set the peer table's frames (4800000) and
# rounds (5); --benchmark_filter=NONE matches no benchmark, which leaves
# the peer table alone.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" = --no-install ]; then
    shift
else
    scripts/install-deps.sh bench
fi

echo "==> release build"
build="build-bench"
cmake --preset bench >/dev/null
cmake --build --preset bench -j "$(nproc)"

echo "==> benchmark program"
"$build/bench/duskhaven_bench" --benchmark_repetitions=3 "$@"

echo "==> Duskhaven Hall's slowest block against its median (duskhaven_hall_bursts)"
"$build/bench/duskhaven_hall_bursts"

frames=${BENCH_FRAMES:-4800000}
block=512
rounds=${BENCH_ROUNDS:-5}
uri=$(sed -n 's/^DUSKHAVEN_PLUGIN_URI:STRING=//p' "$build/CMakeCache.txt")

# The build tree's static bundle, Debian's LV2 directory, and wherever Debian
# puts Ardour's own plug-ins (ACE Reverb); nothing from ~/.lv2, where a second
# copy of Duskhaven may be installed.
lv2_path="$PWD/$build/lv2:/usr/lib/lv2"
ardour_dir=$(dirname "$(dpkg-query -L ardour-lv2-plugins | grep -m1 '/a-reverb\.lv2$')")
[ "$ardour_dir" = /usr/lib/lv2 ] || lv2_path+=":$ardour_dir"
export LV2_PATH="$lv2_path"

# name|URI|whether lv2bench times it too
plugins=(
    "Duskhaven|$uri|lv2bench"
    "Duskhaven Mix|${uri}Mix|lv2bench"
    "Duskhaven Hall|${uri}Hall|lv2bench"
    "mda Ambience|http://drobilla.net/plugins/mda/Ambience|lv2bench"
    "swh GVerb|http://plugin.org.uk/swh-plugins/gverb|"
    "swh Plate|http://plugin.org.uk/swh-plugins/plate|"
    "Calf Reverb|http://calf.sourceforge.net/plugins/Reverb|"
    "Invada Early Reflection Reverb|http://invadarecords.com/plugins/lv2/erreverb/sum|"
    "ACE Reverb|urn:ardour:a-reverb|"
    "ZamVerb|urn:zamaudio:ZamVerb|"
    "Dragonfly Hall Reverb|https://github.com/michaelwillis/dragonfly-reverb|"
    "Dragonfly Room Reverb|urn:dragonfly:room|"
    "Dragonfly Plate Reverb|urn:dragonfly:plate|"
    "Dragonfly Early Reflections|urn:dragonfly:early|"
)

arguments=()
for entry in "${plugins[@]}"; do
    IFS='|' read -r name plugin_uri _ <<<"$entry"
    arguments+=("$name=$plugin_uri")
done
echo "==> duskhaven_peer_bench, $frames frames in blocks of $block, best of $rounds rounds"
results=$("$build/bench/duskhaven_peer_bench" --frames "$frames" --block "$block" --rounds "$rounds" "${arguments[@]}")

echo "==> lv2bench (silent input), the same frames and blocks, best of $rounds rounds"
declare -A lv2bench
for ((round = 0; round < rounds; round++)); do
    for entry in "${plugins[@]}"; do
        IFS='|' read -r name plugin_uri cross_check <<<"$entry"
        [ -n "$cross_check" ] || continue
        seconds=$(lv2bench -n "$frames" -b "$block" "$plugin_uri" 2>/dev/null | awk 'NF == 2 { print $1 }')
        [ -n "$seconds" ] || { echo "lv2bench could not run $name" >&2; exit 1; }
        nanoseconds=$(awk -v s="$seconds" -v n="$frames" 'BEGIN { printf "%.3f", s / n * 1e9 }')
        if [ -z "${lv2bench[$name]:-}" ] || awk -v a="$nanoseconds" -v b="${lv2bench[$name]}" 'BEGIN { exit !(a < b) }'; then
            lv2bench[$name]=$nanoseconds
        fi
    done
done

# The table, and its figures as tab-separated columns for the chart: name,
# ns/frame, against Duskhaven, lv2bench's ns/frame or "-".
data="$build/peer-cost.dat"
chart="$build/peer-cost.png"
reference=$(awk -F '\t' 'NR == 1 { print $2 }' <<<"$results")
printf '# plug-in\tns/frame\tvs Duskhaven\tlv2bench ns/frame\n' >"$data"
while IFS=$'\t' read -r name nanoseconds; do
    awk -v name="$name" -v ns="$nanoseconds" -v ref="$reference" -v cross="${lv2bench[$name]:--}" \
        'BEGIN { printf "%s\t%.2f\t%.2f\t%s\n", name, ns, ns / ref, cross == "-" ? "-" : sprintf("%.2f", cross) }'
done <<<"$results" >>"$data"

printf '\n%-32s %10s %14s %18s\n' "plug-in" "ns/frame" "vs Duskhaven" "lv2bench ns/frame"
awk -F '\t' '!/^#/ { printf "%-32s %10.2f %13.2fx %18s\n", $1, $2, $3, $4 }' "$data"

# The chart: one bar per plug-in, the cheapest at the top, on a log scale
# (the peers span three decades); Duskhaven Hall in red, the bundle's other
# two in dark blue, the peers in light blue.
processor=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)
sorted=$(mktemp)
trap 'rm -f "$sorted"' EXIT
grep -v '^#' "$data" | sort -t $'\t' -k2,2gr >"$sorted"
gnuplot <<EOF
set terminal pngcairo size 900,$((120 + 30 * $(wc -l <"$sorted"))) font ",10"
set output "$chart"
set datafile separator "\t"
set title "Cost per stereo frame at the defaults (duskhaven_peer_bench: 48 kHz, blocks of $block,\nnoise input, best of $rounds rounds of $frames frames; ${processor:-this machine})" noenhanced
stats "$sorted" using 2 nooutput
set logscale x 10
set xrange [1:2 * STATS_max]
set yrange [-0.6:*]
set offsets 0, 0, 0.6, 0
set xlabel "ns per frame (log scale)"
set grid xtics mxtics
set ytics nomirror scale 0
set style fill solid 0.9 noborder
unset key
colour(name) = name eq "Duskhaven Hall" ? 0xc0392b : (name[1:9] eq "Duskhaven" ? 0x1f4e89 : 0x9db4d0)
plot "$sorted" using (1):0:(1):2:(\$0 - 0.38):(\$0 + 0.38):(colour(strcol(1))):ytic(1) with boxxyerror lc rgb variable, \
     "" using 2:0:(sprintf(" %.1f", \$2)) with labels left font ",9"
EOF
echo
echo "The table's figures: $data; the chart: $chart"
