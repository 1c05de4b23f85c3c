#!/usr/bin/env bash
# installed-bundle.sh CMAKE BUILD_DIR INSTALLED_BUNDLE [URI EXPECTED_PORTS EXPECTED_PRESETS]...
# `cmake --install` staged into a scratch directory puts the bundle at
# INSTALLED_BUNDLE, where lilv's lv2info finds each plug-in with its ports and
# presets (see lv2info-ports.sh). tests/install checks which files it holds.
set -euo pipefail
cmake=$1 build=$2 bundle=$3
shift 3
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
DESTDIR=$stage "$cmake" --install "$build" >/dev/null
while [ $# -ge 3 ]; do
    "$(dirname "$0")/lv2info-ports.sh" "$stage${bundle%/*}" "$1" "$2" "$3"
    shift 3
done
