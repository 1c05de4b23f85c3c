# DUSKHAVEN_TARGET_ARCH: x86_64, aarch64, arm or other, from what the compiler
# itself predefines, so that any toolchain file (whatever it calls the
# processor, or if it names none) builds the right kernels.
#
# The output is defined to the bit in 32-bit float operations. 32-bit x86 has
# no SSE2 in its baseline and its x87 arithmetic rounds through wider
# registers, so it cannot give these bits: configure stops there.
include(CheckCXXSymbolExists)
# Compiling is enough to see the macros; a target without its C library
# installed still gets the clear message.
set(saved_try_compile_target_type "${CMAKE_TRY_COMPILE_TARGET_TYPE}")
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
check_cxx_symbol_exists(__i386__ "" DUSKHAVEN_COMPILER_I386)
if(DUSKHAVEN_COMPILER_I386)
  message(FATAL_ERROR "Duskhaven does not build for 32-bit x86 (i386): without SSE2 in the baseline, x87 arithmetic "
                      "cannot give its bit-exact output. Build for x86-64, AArch64 or 32-bit ARM.")
endif()
check_cxx_symbol_exists(__x86_64__ "" DUSKHAVEN_COMPILER_X86_64)
check_cxx_symbol_exists(__aarch64__ "" DUSKHAVEN_COMPILER_AARCH64)
check_cxx_symbol_exists(__arm__ "" DUSKHAVEN_COMPILER_ARM)
set(CMAKE_TRY_COMPILE_TARGET_TYPE "${saved_try_compile_target_type}")
if(DUSKHAVEN_COMPILER_X86_64)
  set(DUSKHAVEN_TARGET_ARCH x86_64)
elseif(DUSKHAVEN_COMPILER_AARCH64)
  set(DUSKHAVEN_TARGET_ARCH aarch64)
elseif(DUSKHAVEN_COMPILER_ARM)
  set(DUSKHAVEN_TARGET_ARCH arm)
else()
  set(DUSKHAVEN_TARGET_ARCH other)
endif()
message(STATUS "Target architecture: ${DUSKHAVEN_TARGET_ARCH}")
