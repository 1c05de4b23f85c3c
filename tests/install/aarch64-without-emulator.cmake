# An arm64 toolchain file as any cross setup may give it: the compiler and
# its pkg-config, and no CMAKE_CROSSCOMPILING_EMULATOR, so the build cannot
# load the library it makes. The arm64-noemulator preset builds the bundle
# with it; scripts/test.sh checks that bundle against the arm64 build's.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm64)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(PKG_CONFIG_EXECUTABLE aarch64-linux-gnu-pkg-config)
