#!/usr/bin/env bash
# staged-install.sh CMAKE BUILD_DIR INSTALLED_BUNDLE BUILT_BUNDLE
# Stages `cmake --install` of BUILD_DIR into a scratch directory, the way a
# package is made, and checks what it holds (check-staged-bundle.sh).
set -euo pipefail
cmake=$1 build=$2 installed=$3 built=$4
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
DESTDIR=$stage "$cmake" --install "$build" >/dev/null
"$(dirname "$0")/check-staged-bundle.sh" "$stage" "$installed" "$built"
