#!/usr/bin/env bash
# A whole host life under valgrind: lv2file scans the bundle, instantiates the
# plug-in, renders a file in odd-sized blocks with controls set, and tears
# everything down. Fails on any invalid access and on any block definitely or
# indirectly lost, except the host's own (lv2file.supp).
#
# usage: host_life_under_valgrind.sh LV2_DIRECTORY PLUGIN_URI SCRATCH SUPPRESSIONS [-p SYMBOL:VALUE]...
set -euo pipefail
lv2_directory=$1 uri=$2 scratch=$3 suppressions=$4
shift 4

rm -rf "$scratch"
mkdir -p "$scratch"
sox -n -r 48000 -c 2 -b 32 -e floating-point "$scratch/in.wav" synth 1 pinknoise vol 0.5
LV2_PATH=$lv2_directory valgrind --quiet --leak-check=full --errors-for-leak-kinds=definite,indirect \
    --error-exitcode=1 --keep-debuginfo=yes --suppressions="$suppressions" \
    lv2file -b 333 "$@" -i "$scratch/in.wav" -o "$scratch/out.wav" "$uri"
test -s "$scratch/out.wav"
