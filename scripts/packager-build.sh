#!/usr/bin/env bash
# scripts/packager-build.sh [--no-install]
# A packager's build on a genuinely minimal machine. A Debian 12 chroot made
# with `debootstrap --variant=minbase`, holding only cmake, g++, make,
# pkg-config and lv2-dev, builds a copy of this tree with the plain commands
#     cmake -S . -B build && cmake --build build && DESTDIR=stage cmake --install build
# and the staged tree must hold exactly the bundle's files under
# /usr/local/lib/lv2. The packager preset, the same configuration in
# build-packager/ and here with prefix /usr, must stage them under
# /usr/lib/<multiarch triplet>/lv2. Without GoogleTest the build has no
# tests. With libgtest-dev added to the chroot the suite builds and passes
# (ctest --preset packager), and every test whose host program the chroot
# lacks is reported skipped.
#
# The chroot is kept in /var/cache/duskhaven/bookworm-minbase (or in
# $DUSKHAVEN_CHROOT_CACHE), checked on every run and made again when it is
# missing or broken. Each run works in a copy of it, build-chroot/root/, and
# leaves its logs in build-chroot/. Nothing is mounted inside: neither the
# build nor the suite needs /proc. debootstrap comes from
# scripts/install-deps.sh packager, unless --no-install is given.
# The libraries are named from the root of the tree, where the script runs.
# shellcheck source-path=SCRIPTDIR/..
set -euo pipefail
cd "$(dirname "$0")/.."
[ "$(id -u)" -eq 0 ] || exec sudo -- "$0" "$@"
source scripts/lib/packages.sh
[ "${1:-}" = --no-install ] || scripts/install-deps.sh packager

cache=${DUSKHAVEN_CHROOT_CACHE:-/var/cache/duskhaven/bookworm-minbase}
debs=${cache%/*}/gtest-debs
work=$PWD/build-chroot
root=$work/root
record=etc/duskhaven-minbase.packages
jobs=$(nproc)
started=$SECONDS

step() { printf '==> [%3d s] %s\n' $((SECONDS - started)) "$*"; }
fail() { echo "packager build: $*" >&2; exit 1; }

# The Debian mirror this machine installs bookworm from, in one-line or
# deb822 sources.
debian_mirror() {
    local files=() file
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
        [ -f "$file" ] && files+=("$file")
    done
    [ ${#files[@]} -gt 0 ] || return 0
    awk '
        function paragraph_end() {
            if (types ~ /(^| )deb( |$)/ && (" " suites " ") ~ / bookworm /) { split(uris, u, " "); found = u[1]; exit }
            types = uris = suites = ""
        }
        FNR == 1 { paragraph_end() }
        FILENAME ~ /\.sources$/ {
            if ($0 ~ /^[ \t]*$/) paragraph_end()
            else if (sub(/^Types:[ \t]*/, "")) types = $0
            else if (sub(/^URIs:[ \t]*/, "")) uris = $0
            else if (sub(/^Suites:[ \t]*/, "")) suites = $0
            next
        }
        /^[ \t]*deb[ \t]/ {
            line = $0; gsub(/\[[^]]*\]/, "", line); split(line, f, /[ \t]+/)
            if (f[1] == "") { uri = f[3]; suite = f[4] } else { uri = f[2]; suite = f[3] }
            if (suite == "bookworm") { found = uri; exit }
        }
        END { if (found == "") paragraph_end(); if (found != "") print found }' "${files[@]}"
}

# The format's fields are dpkg-query's, not the shell's.
# shellcheck disable=SC2016
installed_packages() { chroot "$1" dpkg-query -W -f '${Package} ${Version} ${db:Status-Abbrev}\n' | sort; }

# Usable: the package set is still the one debootstrap installed, every
# package's files are intact, and the compiler and cmake run.
chroot_usable() {
    [ -f "$1/$record" ] && [ -x "$1/usr/bin/cmake" ] || return 1
    [ "$(installed_packages "$1")" = "$(cat "$1/$record")" ] &&
        [ -z "$(chroot "$1" dpkg --verify 2>&1)" ] &&
        chroot "$1" cmake --version >/dev/null && chroot "$1" g++ --version >/dev/null
}

make_chroot() {
    local mirror fresh=$cache.new
    mirror=$(debian_mirror)
    [ -n "$mirror" ] || fail "no bookworm mirror in /etc/apt/sources.list(.d)"
    step "debootstrap --variant=minbase bookworm from $mirror into $cache"
    rm -rf "$fresh"
    debootstrap --variant=minbase --include="$(IFS=,; echo "${PACKAGER_BUILD_PACKAGES[*]}")" \
        bookworm "$fresh" "$mirror" >"$work/debootstrap.log" 2>&1 || {
        tail -30 "$work/debootstrap.log"; fail "debootstrap failed (log: $work/debootstrap.log)"
    }
    rm -f "$fresh"/var/cache/apt/archives/*.deb
    installed_packages "$fresh" >"$fresh/$record"
    rm -rf "$cache"
    mv "$fresh" "$cache"
}

# GoogleTest's packages, fetched with this machine's apt into the cache.
fetch_gtest_debs() {
    local package
    for package in "${GTEST_PACKAGES[@]}"; do
        compgen -G "$debs/${package}_*.deb" >/dev/null && continue
        mkdir -p "$debs"
        (cd "$debs" && apt-get download -qq "$package" 2>/dev/null) ||
            (apt-get -o DPkg::Lock::Timeout=900 update -qq && cd "$debs" && apt-get download -qq "$package") ||
            fail "cannot fetch $package"
    done
}

# Runs a command line in the chroot's copy of the tree, with a clean
# environment.
in_chroot() {
    chroot "$root" /usr/bin/env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
        LANG=C.UTF-8 CMAKE_BUILD_PARALLEL_LEVEL="$jobs" /bin/bash -eo pipefail -c "cd /src && $1"
}

# check_staged STAGE INSTALLED_BUNDLE BUILD_DIR, the first and last relative to the tree.
check_staged() { tests/install/check-staged-bundle.sh "$root/src/$1" "$2" "$root/src/$3/lv2/Duskhaven.lv2"; }

rm -rf "$work"
mkdir -p "$work" "${cache%/*}"
# Another run may be making or copying the cache.
exec 9>"$cache.lock"
flock -w 1800 9 || fail "another run held $cache.lock for half an hour"
if [ -d "$cache" ] && chroot_usable "$cache"; then
    step "using the cached chroot $cache"
else
    [ -e "$cache" ] && step "the cached chroot $cache is broken; making it again"
    make_chroot
    chroot_usable "$cache" || fail "the fresh chroot $cache is not usable"
fi
step "copying the chroot to $root"
cp -a "$cache" "$root"
fetch_gtest_debs
flock -u 9

mkdir -p "$root/src"
git ls-files -z --cached --others --exclude-standard |
    tar --null --files-from=- --ignore-failed-read -cf - 2>/dev/null | tar -xf - -C "$root/src"

step "packager's build with ${PACKAGER_BUILD_PACKAGES[*]} and nothing else"
in_chroot 'cmake -S . -B build && cmake --build build && DESTDIR=stage cmake --install build' \
    >"$work/minimal.log" 2>&1 || { tail -40 "$work/minimal.log"; fail "the packager's build failed"; }
grep '^-- .* not found' "$work/minimal.log" || true
grep -qxF -- '-- GoogleTest not found (Debian package libgtest-dev): no tests' "$work/minimal.log" ||
    fail "configuring without GoogleTest did not say so"
check_staged stage /usr/local/lib/lv2/Duskhaven.lv2 build
in_chroot 'ctest --test-dir build' >"$work/ctest-minimal.log" 2>&1 || { cat "$work/ctest-minimal.log"; fail "ctest failed"; }
grep -q '^No tests were found' "$work/ctest-minimal.log" || { cat "$work/ctest-minimal.log"; fail "tests without GoogleTest"; }
echo "ctest: no tests"

multiarch=$(in_chroot 'g++ -print-multiarch')
step "the packager preset with prefix /usr"
in_chroot 'cmake --preset packager -DCMAKE_INSTALL_PREFIX=/usr && cmake --build --preset packager &&
           DESTDIR=stage-usr cmake --install build-packager' \
    >"$work/usr.log" 2>&1 || { tail -40 "$work/usr.log"; fail "the build with prefix /usr failed"; }
check_staged stage-usr "/usr/lib/$multiarch/lv2/Duskhaven.lv2" build-packager

step "with ${GTEST_PACKAGES[*]} added: the suite, host programs absent"
mkdir -p "$root/debs"
cp "$debs"/*.deb "$root/debs/"
in_chroot 'dpkg -i /debs/*.deb' >"$work/gtest-install.log" 2>&1 || { cat "$work/gtest-install.log"; fail "dpkg -i failed"; }
in_chroot 'cmake --preset packager && cmake --build --preset packager' >"$work/gtest-build.log" 2>&1 ||
    { tail -40 "$work/gtest-build.log"; fail "the build with GoogleTest failed"; }
grep '^-- .*\(not found\|skipping\)' "$work/gtest-build.log" || true
in_chroot "ctest --preset packager -j $jobs" >"$work/ctest.log" 2>&1 ||
    { cat "$work/ctest.log"; fail "the suite failed in the chroot"; }
sed -n '/tests passed/,$p' "$work/ctest.log"
# The reason each skipped host-program test gave.
awk '/^[0-9]+\/[0-9]+ Testing: / { name = $3 } /^SKIPPED: / { print name ": " $0 }' \
    "$root/src/build-packager/Testing/Temporary/LastTest.log" | sort | tee "$work/skipped.txt"
grep -qxF 'hosts.lv2info.static: SKIPPED: lv2info not found (Debian package lilv-utils)' "$work/skipped.txt" ||
    fail "hosts.lv2info.static was not skipped for want of lv2info"

rm -rf "$root"
step "packager build passed (logs in $work)"
