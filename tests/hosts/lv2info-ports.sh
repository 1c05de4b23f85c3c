#!/usr/bin/env bash
# lv2info-ports.sh LV2_DIR URI EXPECTED_PORTS [EXPECTED_PRESETS]
# With LV2_PATH holding only LV2_DIR, lilv's lv2info must list the plug-in's
# ports with the symbols, names, designations and ranges of EXPECTED_PORTS
# (one line per port) and, when given, its presets by the names of
# EXPECTED_PRESETS (one line per preset, in name order).
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=host-tool.sh
source "$(dirname "$0")/host-tool.sh"
info=$(LV2_PATH=$1 host_tool lv2info "$2")
ports=$(awk '
    /^\tPort [0-9]+:$/ { if (line != "") print line; line = "Port " $2; next }
    line != "" && /^\t\t(Symbol|Name|Designation|Minimum|Maximum|Default):/ {
        field = $1; sub(/^[ \t]*/, ""); sub(/^[A-Za-z]+: */, ""); line = line " " field " \"" $0 "\""
    }
    END { if (line != "") print line }' <<<"$info")
presets=$(awk '
    /^\tPresets:/ { listing = 1; next }
    listing && /^\t +[^ \t]/ { sub(/^[ \t]*/, ""); print "Preset \"" $0 "\""; next }
    { listing = 0 }' <<<"$info" | LC_ALL=C sort)
mismatch() {
    echo "lv2info output:"; echo "$info"
    echo "$1 found:"; echo "$2"
    echo "$1 expected:"; cat "$3"
    exit 1
}
[ "$ports" = "$(cat "$3")" ] || mismatch ports "$ports" "$3"
if [ $# -ge 4 ]; then
    [ "$presets" = "$(cat "$4")" ] || mismatch presets "$presets" "$4"
fi
echo "$ports"
echo "$presets"
