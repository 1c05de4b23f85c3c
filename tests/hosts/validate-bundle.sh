#!/usr/bin/env bash
# validate-bundle.sh BUNDLE [DESCRIBE_COMMAND...]
# Checks every Turtle file of BUNDLE with lv2_validate (sord_validate against
# the LV2 schemas installed in /usr/lib/lv2). With DESCRIBE_COMMAND (the
# describe_module program, after an emulator in a cross build), also what
# each of the bundle's libraries writes through its dynamic manifest, the
# subjects and the description, as a host that loads the bundle receives them.
set -euo pipefail
bundle=$1
shift
files=("$bundle"/*.ttl)
if [ $# -ge 1 ]; then
    scratch=$(mktemp -d)
    trap 'rm -rf "$scratch"' EXIT
    for library in "$bundle"/*.so; do
        module=$(basename "$library" .so)
        "$@" "$library" "$scratch/$module.subjects.ttl" subjects
        "$@" "$library" "$scratch/$module.data.ttl" data
        files+=("$scratch/$module.subjects.ttl" "$scratch/$module.data.ttl")
    done
fi
status=0
report=$(lv2_validate "${files[@]}" 2>&1) || status=$?
echo "$report"
[ "$status" -eq 0 ] && grep -q '^Found 0 errors among' <<<"$report"
