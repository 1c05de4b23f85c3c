#!/usr/bin/env bash
# installed-bundle.sh CMAKE BUILD_DIR LV2_SUBDIR URI EXPECTED_PORTS
# `cmake --install` into a scratch prefix puts exactly one bundle, the static
# one, under LV2_SUBDIR, and lilv's lv2info finds the plug-in there with its
# ports (see lv2info-ports.sh).
set -euo pipefail
cmake=$1 build=$2 subdir=$3 uri=$4 expected=$5
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
"$cmake" --install "$build" --prefix "$prefix" >/dev/null
manifests=$(find "$prefix" -name manifest.ttl)
if [ "$manifests" != "$prefix/$subdir/Duskhaven.lv2/manifest.ttl" ]; then
    echo "installed manifests:"; echo "$manifests"
    exit 1
fi
if grep -q DynManifest "$prefix/$subdir/Duskhaven.lv2/manifest.ttl"; then
    echo "the dynamic-manifest bundle was installed"
    exit 1
fi
"$(dirname "$0")/lv2info-ports.sh" "$prefix/$subdir" "$uri" "$expected"
