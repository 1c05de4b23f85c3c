#!/usr/bin/env bash
# A whole host life under valgrind: lv2file scans the bundle, instantiates the
# plug-in, renders a file in odd-sized blocks with controls set, and tears
# everything down. Fails on any invalid access and on any block definitely or
# indirectly lost, except the host's own (lv2file.supp).
#
# usage: host_life_under_valgrind.sh PRINT_DESCRIPTION MODULE PLUGIN_URI SCRATCH SUPPRESSIONS
set -euo pipefail
print_description=$1 module=$2 uri=$3 scratch=$4 suppressions=$5

# A static bundle made from the module's own description.
bundle=$scratch/lv2/Duskhaven.lv2
rm -rf "$scratch"
mkdir -p "$bundle"
cp "$module" "$bundle/Duskhaven.so"
"$print_description" "$module" >"$bundle/Duskhaven.ttl"
cat >"$bundle/manifest.ttl" <<TTL
@prefix lv2:  <http://lv2plug.in/ns/lv2core#> .
@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .
<$uri> a lv2:Plugin ;
    lv2:binary <Duskhaven.so> ;
    rdfs:seeAlso <Duskhaven.ttl> .
TTL

sox -n -r 48000 -c 2 -b 32 -e floating-point "$scratch/in.wav" synth 1 pinknoise vol 0.5
LV2_PATH=$scratch/lv2 valgrind --quiet --leak-check=full --errors-for-leak-kinds=definite,indirect \
    --error-exitcode=1 --keep-debuginfo=yes --suppressions="$suppressions" \
    lv2file -b 333 -p Decay:0.97 -p Roomsize:2 -i "$scratch/in.wav" -o "$scratch/out.wav" "$uri"
test -s "$scratch/out.wav"
