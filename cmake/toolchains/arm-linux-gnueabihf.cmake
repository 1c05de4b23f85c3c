# Cross build for 32-bit ARM with hardware floating point (armhf), with
# Debian's cross compiler:
#
#   apt-get install g++-arm-linux-gnueabihf qemu-user-static pkgconf:armhf lv2-dev:armhf
#   cmake -S . -B build-armhf -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/arm-linux-gnueabihf.cmake
#
# Libraries and headers come from Debian's multiarch -dev packages (NAME:armhf),
# found through the cross pkg-config. Target programs (describe_module, the
# tests) run through qemu-user.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(CMAKE_LIBRARY_ARCHITECTURE arm-linux-gnueabihf)

set(CMAKE_C_COMPILER arm-linux-gnueabihf-gcc)
set(CMAKE_CXX_COMPILER arm-linux-gnueabihf-g++)
set(PKG_CONFIG_EXECUTABLE arm-linux-gnueabihf-pkg-config CACHE FILEPATH "pkg-config for the target")
# qemu-user runs target programs with the target's dynamic loader, from the
# cross C library in /usr/arm-linux-gnueabihf (-L). Once Debian's multiarch
# libc6:armhf is installed (every NAME:armhf -dev package pulls it in), its
# libc.so.6 is the one found, and it must come with its own loader: the cross
# copy is of another glibc revision, and that pair hangs in the first
# pthread_create.
if(EXISTS /lib/ld-linux-armhf.so.3)
  set(CMAKE_CROSSCOMPILING_EMULATOR qemu-arm-static -L /)
else()
  set(CMAKE_CROSSCOMPILING_EMULATOR qemu-arm-static -L /usr/arm-linux-gnueabihf)
endif()
