# shellcheck shell=bash
# The lists are read by the scripts that source this file.
# shellcheck disable=SC2034
#
# Sourced by the project's scripts. require_packages installs the Debian
# packages named that are not installed yet; the package lists are refreshed
# once, and only when something is missing. A name may carry an architecture
# (libgtest-dev:arm64); see require_architectures. scripts/install-deps.sh
# says which lists each step needs.

# Whether NAME or NAME:ARCH is installed. A bare name means this machine's own
# architecture or "all": once foreign architectures are added, the bare name
# also matches NAME:arm64, which is no use to a native build.
package_installed() {
    local name=${1%%:*} arch=${1#*:}
    [ "$arch" = "$1" ] && arch=$(dpkg --print-architecture)
    dpkg-query -W -f='${Architecture} ${Status}\n' "$name" 2>/dev/null | grep -Eq "^($arch|all) install ok installed$"
}

require_packages() {
    local missing=() package
    for package in "$@"; do
        package_installed "$package" || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    echo "==> installing ${missing[*]}"
    # Another apt run (a second script, a parallel build) holds the lock for a
    # while; wait for it rather than fail.
    $sudo apt-get -o DPkg::Lock::Timeout=900 update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends "${missing[@]}"
}

# What a packager's machine needs to build the bundle; GoogleTest on top to
# build the tests.
PACKAGER_BUILD_PACKAGES=(cmake make g++ pkg-config lv2-dev)
GTEST_PACKAGES=(googletest libgtest-dev)
# What configuring, building and testing need.
BUILD_PACKAGES=("${PACKAGER_BUILD_PACKAGES[@]}" "${GTEST_PACKAGES[@]}")
# The real LV2 hosts and tools that the tests load the plug-in into (ardour
# brings ardour7-lua and ardour7-export, which run it headless).
HOST_PACKAGES=(lilv-utils sordi lv2file jalv jackd2 ardour sox libsndfile1-dev valgrind locales)
# What the suite checks the tree's shell scripts with.
LINT_PACKAGES=(shellcheck)
# The benchmark program, built by every build so that it never rots. What
# scripts/bench.sh needs on top: lilv for the project's own benchmark host,
# lilv's lv2bench, and the peer reverbs it measures Duskhaven against (ACE
# Reverb is in the plug-in set Ardour depends on), and gnuplot for its chart.
BENCH_BUILD_PACKAGES=(libbenchmark-dev)
BENCH_PACKAGES=("${BENCH_BUILD_PACKAGES[@]}" liblilv-dev lilv-utils mda-lv2 swh-lv2 calf-plugins
                invada-studio-plugins-lv2 ardour-lv2-plugins zam-plugins dragonfly-reverb-lv2 gnuplot-nox)
# What the demo renders, measures and draws with, and the preset test reads with.
PRODUCT_PACKAGES=(liblilv-dev libsndfile1-dev lv2file sordi sox gnuplot-nox)
# libFuzzer and the sanitizers with clang, for scripts/fuzz.sh, which builds
# with FUZZ_CXX unless CXX names another compiler; lilv for the fuzzer that
# finds the bundle's plug-ins as a host does.
FUZZ_CLANG_VERSION=14
FUZZ_PACKAGES=("clang-$FUZZ_CLANG_VERSION" "libclang-rt-$FUZZ_CLANG_VERSION-dev" liblilv-dev)
FUZZ_CXX=clang++-$FUZZ_CLANG_VERSION
# What scripts/packager-build.sh makes its minimal Debian chroot with.
CHROOT_PACKAGES=(debootstrap)

# require_architectures ARCH...: lets dpkg install packages of the foreign
# architectures named (dpkg --add-architecture); require_packages then
# refreshes the package lists, as it needs packages of them.
require_architectures() {
    local arch sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    for arch in "$@"; do
        dpkg --print-foreign-architectures | grep -qxF "$arch" || $sudo dpkg --add-architecture "$arch"
    done
}

# The cross builds: Debian's cross compilers and qemu-user, and per target
# architecture (cross_target_packages ARCH) what configuring and testing need
# of it: the cross pkg-config and the multiarch -dev packages. Never the host
# programs (lilv-utils, lv2file, jalv, valgrind) of another architecture: each
# would replace this machine's own.
CROSS_PACKAGES=(cmake make qemu-user-static g++-aarch64-linux-gnu g++-arm-linux-gnueabihf)
cross_target_packages() {
    local package
    for package in pkgconf lv2-dev libgtest-dev liblilv-dev libsndfile1-dev libbenchmark-dev; do
        echo "$package:$1"
    done
}

# The stages of scripts/test.sh, in the order it runs them; install-deps.sh
# installs for all of them when it is given no step.
TEST_STAGES=(plain packager sanitize tsan fuzz arm64 armhf arm64-noemulator)
