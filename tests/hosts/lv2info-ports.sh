#!/usr/bin/env bash
# lv2info-ports.sh LV2_DIR URI EXPECTED_PORTS [EXPECTED_PRESETS]
# With LV2_PATH holding only LV2_DIR, lilv's lv2info must list the plug-in's
# ports with the symbols, names, designations, ranges and port properties of
# EXPECTED_PORTS (one line per port, the properties in URI order, as lilv's
# order is not fixed) and, when given, its presets by the names of
# EXPECTED_PRESETS (one line per preset, in name order).
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=host-tool.sh
source "$(dirname "$0")/host-tool.sh"
info=$(LV2_PATH=$1 host_tool lv2info "$2")
ports=$(awk '
    function flush(   i) {
        if (line == "") return
        if (count > 0) line = line " Properties:"
        for (i = 1; i <= count; ++i) line = line " \"" properties[i] "\""
        print line
        line = ""; count = 0
    }
    # Each property in its place among those already seen (mawk has no sort).
    function addProperty(uri,   i) {
        for (i = ++count; i > 1 && properties[i - 1] > uri; --i) properties[i] = properties[i - 1]
        properties[i] = uri
    }
    /^\tPort [0-9]+:$/ { flush(); line = "Port " $2; field = ""; next }
    line == "" { next }
    /^\t\t[A-Za-z]+:/ { field = $1 }
    !/^\t\t/ { field = "" }
    /^\t\t(Symbol|Name|Designation|Minimum|Maximum|Default):/ {
        sub(/^[ \t]*/, ""); sub(/^[A-Za-z]+: */, ""); line = line " " field " \"" $0 "\""
    }
    field == "Properties:" { sub(/^[ \t]*(Properties:)? */, ""); addProperty($0) }
    END { flush() }' <<<"$info")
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
