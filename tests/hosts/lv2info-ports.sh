#!/usr/bin/env bash
# lv2info-ports.sh LV2_DIR URI EXPECTED
# With LV2_PATH holding only LV2_DIR, lilv's lv2info must list the plug-in's
# ports with the symbols, names and ranges of EXPECTED (one line per port).
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=host-tool.sh
source "$(dirname "$0")/host-tool.sh"
info=$(LV2_PATH=$1 host_tool lv2info "$2")
ports=$(awk '
    /^\tPort [0-9]+:$/ { if (line != "") print line; line = "Port " $2; next }
    line != "" && /^\t\t(Symbol|Name|Minimum|Maximum|Default):/ {
        field = $1; sub(/^[ \t]*/, ""); sub(/^[A-Za-z]+: */, ""); line = line " " field " \"" $0 "\""
    }
    END { if (line != "") print line }' <<<"$info")
if [ "$ports" != "$(cat "$3")" ]; then
    echo "lv2info output:"; echo "$info"
    echo "ports found:"; echo "$ports"
    echo "ports expected:"; cat "$3"
    exit 1
fi
echo "$ports"
