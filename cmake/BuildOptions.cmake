# dh_build_options: how every target of the tree is compiled and linked.
# Each library and program links it PRIVATE; tests/buildsystem checks that
# every compile command of the build keeps the contraction off.
add_library(dh_build_options INTERFACE)

# Headers are named from the root of the tree ("engine/dsp.h",
# "tests/support/HostModule.h").
target_include_directories(dh_build_options INTERFACE ${PROJECT_SOURCE_DIR})

# The engine's output is defined to the bit in single 32-bit operations: a
# contracted multiply-add would change it silently, so nothing is contracted,
# on any architecture (GCC contracts by default where the processor has fused
# multiply-add, as on AArch64). The programs built for the build machine
# (cmake/BuildMachineProgram.cmake) take these options too.
set(DUSKHAVEN_COMPILE_OPTIONS -Wall -Wextra -ffp-contract=off)
# Off by default: a distribution's newer compiler must not fail the build over
# a warning this tree was never built with.
if(DUSKHAVEN_WERROR)
  list(APPEND DUSKHAVEN_COMPILE_OPTIONS -Werror)
endif()
target_compile_options(dh_build_options INTERFACE ${DUSKHAVEN_COMPILE_OPTIONS})
# Only what a module exports by its version script leaves it; static libraries
# end up in modules, so they are position-independent too.
target_compile_options(dh_build_options INTERFACE -fvisibility=hidden -fvisibility-inlines-hidden)
set_target_properties(dh_build_options PROPERTIES INTERFACE_POSITION_INDEPENDENT_CODE ON)

if(DUSKHAVEN_FUZZ)
  # Every library gets coverage feedback; only the fuzz executables link libFuzzer.
  set(DUSKHAVEN_SANITIZE ON)
  target_compile_options(dh_build_options INTERFACE -fsanitize=fuzzer-no-link)
endif()
if(DUSKHAVEN_SANITIZE)
  # GCC leaves float-to-integer overflow out of "undefined"; it is asked for.
  target_compile_options(dh_build_options INTERFACE -fsanitize=address,undefined,float-cast-overflow
                                                    -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(dh_build_options INTERFACE -fsanitize=address,undefined,float-cast-overflow)
endif()

if(DUSKHAVEN_THREAD_SANITIZE)
  target_compile_options(dh_build_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(dh_build_options INTERFACE -fsanitize=thread)
endif()
