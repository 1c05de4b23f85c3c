# Cross build for 64-bit ARM (arm64), with Debian's cross compiler:
#
#   apt-get install g++-aarch64-linux-gnu qemu-user-static pkgconf:arm64 lv2-dev:arm64
#   cmake -S . -B build-arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/aarch64-linux-gnu.cmake
#
# Libraries and headers come from Debian's multiarch -dev packages (NAME:arm64),
# found through the cross pkg-config. Target programs (describe_module, the
# tests) run through qemu-user.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(PKG_CONFIG_EXECUTABLE aarch64-linux-gnu-pkg-config CACHE FILEPATH "pkg-config for the target")
# qemu-user runs target programs with the target's dynamic loader, from the
# cross C library in /usr/aarch64-linux-gnu (-L). Once Debian's multiarch
# libc6:arm64 is installed (every NAME:arm64 -dev package pulls it in), its
# libc.so.6 is the one found, and it must come with its own loader: the cross
# copy is of another glibc revision, and that pair hangs in the first
# pthread_create.
if(EXISTS /lib/ld-linux-aarch64.so.1)
  set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64-static -L /)
else()
  set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64-static -L /usr/aarch64-linux-gnu)
endif()
