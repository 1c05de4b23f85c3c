#!/usr/bin/env bash
# check-scripts.sh SOURCE_DIR
# Every shell script of the tree (.ci/run, and the .sh files and shell
# shebangs of scripts/ and tests/) passes shellcheck -x, run from the root of
# the tree, where the scripts name the libraries they source.
set -euo pipefail
cd "$1"
scripts=()
while IFS= read -r -d '' file; do
    if [[ $file == *.sh ]] || head -n 1 "$file" | grep -Eq '^#!.*[/ ](ba)?sh$'; then
        scripts+=("$file")
    fi
done < <(find .ci scripts tests -type f -print0 | sort -z)
[ ${#scripts[@]} -gt 0 ] || { echo "no shell script found in $1" >&2; exit 1; }
shellcheck -x "${scripts[@]}"
echo "shellcheck -x: ${#scripts[@]} scripts, no finding"
