# duskhaven_add_build_machine_program(NAME SOURCES source... INCLUDE_DIRECTORIES dir...)
# A program that the build runs itself, compiled for the build machine also in
# a cross build, where a program of the target would need an emulator: it can
# hold only what is the same on every target (tables, and code that writes
# them out). It is compiled with DUSKHAVEN_BUILD_MACHINE_CXX, the project's own
# compiler in a native build and the build machine's c++ in a cross build,
# with the tree's compile options, one object per source, each compiled again
# when a header it includes changes. Sets NAME_PROGRAM in the caller's scope
# to the program's path, for COMMAND and DEPENDS of the custom commands of the
# same directory that run it.
if(CMAKE_CROSSCOMPILING)
  find_program(DUSKHAVEN_BUILD_MACHINE_CXX NAMES c++ g++ clang++ NO_CMAKE_FIND_ROOT_PATH
               DOC "C++ compiler for the programs that a cross build runs on the build machine")
  if(NOT DUSKHAVEN_BUILD_MACHINE_CXX)
    message(FATAL_ERROR "A cross build compiles the programs it runs with the build machine's C++ compiler: "
                        "none found (c++, g++, clang++); set DUSKHAVEN_BUILD_MACHINE_CXX")
  endif()
else()
  set(DUSKHAVEN_BUILD_MACHINE_CXX ${CMAKE_CXX_COMPILER})
endif()

function(duskhaven_add_build_machine_program name)
  cmake_parse_arguments(ARG "" "" "SOURCES;INCLUDE_DIRECTORIES" ${ARGN})
  set(flags -std=c++${CMAKE_CXX_STANDARD} ${DUSKHAVEN_COMPILE_OPTIONS})
  foreach(directory IN LISTS ARG_INCLUDE_DIRECTORIES)
    list(APPEND flags -I${directory})
  endforeach()
  set(directory ${CMAKE_CURRENT_BINARY_DIR}/${name}.dir)
  set(objects "")
  foreach(source IN LISTS ARG_SOURCES)
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE)
    cmake_path(RELATIVE_PATH source BASE_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE relative)
    set(object ${directory}/${relative}.o)
    cmake_path(GET object PARENT_PATH object_directory)
    file(MAKE_DIRECTORY ${object_directory})
    add_custom_command(
      OUTPUT ${object}
      COMMAND ${DUSKHAVEN_BUILD_MACHINE_CXX} ${flags} -MD -MF ${object}.d -c ${source} -o ${object}
      DEPENDS ${source}
      DEPFILE ${object}.d
      COMMENT "Compiling ${relative} for the build machine"
      VERBATIM)
    list(APPEND objects ${object})
  endforeach()
  set(program ${directory}/${name})
  add_custom_command(
    OUTPUT ${program}
    COMMAND ${DUSKHAVEN_BUILD_MACHINE_CXX} ${objects} -o ${program}
    DEPENDS ${objects}
    COMMENT "Linking ${name} for the build machine"
    VERBATIM)
  set(${name}_PROGRAM ${program} PARENT_SCOPE)
endfunction()
