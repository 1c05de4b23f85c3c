#!/usr/bin/env bash
# check-staged-bundle.sh STAGE INSTALLED_BUNDLE BUILT_BUNDLE
# A staged install (DESTDIR=STAGE) must hold exactly the files that
# bundle/installed-files.txt lists, at STAGE/INSTALLED_BUNDLE, each the same
# bytes as in BUILT_BUNDLE, the build tree's static bundle, which holds
# exactly those files too: nothing else installed, nothing left out.
set -euo pipefail
stage=$1 installed=$2 built=$3
list="$(dirname "$0")/../../bundle/installed-files.txt"
expected=$(grep -v '^#' "$list" | sort)

# Every entry that is not a directory, as a path below the stage.
listing() { (cd "$1" && find . ! -type d | sed 's|^\./||' | sort); }

status=0
staged=$(listing "$stage")
# Every line of the list, prefixed: sed says it plainer than an expansion.
# shellcheck disable=SC2001
want=$(sed "s|^|${installed#/}/|" <<<"$expected")
if [ "$staged" != "$want" ]; then
    echo "the staged tree $stage holds:"; echo "$staged"
    echo "expected:"; echo "$want"
    status=1
fi
if [ "$(listing "$built")" != "$expected" ]; then
    echo "the build tree's bundle $built holds:"; listing "$built"
    echo "expected:"; echo "$expected"
    status=1
fi
[ $status -eq 0 ] || exit 1
while read -r file; do
    cmp "$stage$installed/$file" "$built/$file"
done <<<"$expected"
mapfile -t files <<<"$expected"
echo "$stage$installed holds exactly: ${files[*]}"
