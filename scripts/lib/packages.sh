# Sourced by the project's scripts. require_packages installs the Debian
# packages named that are not installed yet; the package lists are refreshed
# once, and only when something is missing.
require_packages() {
    local missing=() package
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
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
# The benchmark program, built by every build so that it never rots. What
# scripts/bench.sh needs on top: lilv for the project's own benchmark host,
# lilv's lv2bench, and the peer reverbs it measures Duskhaven against (ACE
# Reverb is in the plug-in set Ardour depends on).
BENCH_BUILD_PACKAGES=(libbenchmark-dev)
BENCH_PACKAGES=("${BENCH_BUILD_PACKAGES[@]}" liblilv-dev lilv-utils mda-lv2 swh-lv2 calf-plugins
                invada-studio-plugins-lv2 ardour-lv2-plugins zam-plugins dragonfly-reverb-lv2)
# What the demo renders, measures and draws with, and the preset test reads with.
PRODUCT_PACKAGES=(liblilv-dev libsndfile1-dev lv2file sordi sox gnuplot-nox)
# libFuzzer and the sanitizers with clang, for scripts/fuzz.sh.
FUZZ_PACKAGES=(clang-14 libclang-rt-14-dev)
# What scripts/packager-build.sh makes its minimal Debian chroot with.
CHROOT_PACKAGES=(debootstrap)
