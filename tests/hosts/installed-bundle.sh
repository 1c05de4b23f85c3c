#!/usr/bin/env bash
# installed-bundle.sh CMAKE BUILD_DIR INSTALLED_BUNDLE URI EXPECTED_PORTS
# `cmake --install` staged into a scratch directory puts the bundle at
# INSTALLED_BUNDLE, where lilv's lv2info finds the plug-in with its ports (see
# lv2info-ports.sh). tests/install checks which files it holds.
set -euo pipefail
cmake=$1 build=$2 bundle=$3 uri=$4 expected=$5
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
DESTDIR=$stage "$cmake" --install "$build" >/dev/null
"$(dirname "$0")/lv2info-ports.sh" "$stage${bundle%/*}" "$uri" "$expected"
