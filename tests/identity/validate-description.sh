#!/usr/bin/env bash
# validate-description.sh MODULE DESCRIBE_COMMAND...
# Checks what MODULE writes through its dynamic manifest, the subjects and the
# description, with lv2_validate (sord_validate against the LV2 schemas
# installed in /usr/lib/lv2). A file it cannot read is only reported in an
# "error:" line, not counted among the errors it finds, so those lines fail too.
set -euo pipefail
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
module=$1
shift
"$@" "$module" "$scratch/subjects.ttl" subjects
"$@" "$module" "$scratch/data.ttl" data
status=0
report=$(lv2_validate "$scratch/subjects.ttl" "$scratch/data.ttl" 2>&1) || status=$?
echo "$report"
[ "$status" -eq 0 ] && grep -q '^Found 0 errors among' <<<"$report" && ! grep -q '^error' <<<"$report"
