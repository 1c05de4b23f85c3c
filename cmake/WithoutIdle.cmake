# The idle path, compiled out for the tests that compare a module with and
# without it (DUSKHAVEN_WITHOUT_IDLE_PATH). Neither copy is built unless a
# test links it.

# duskhaven_engine_library(name SOURCES file... [ENGINES library...] [LIBS library...])
# A static engine library linking the engine libraries it builds on and the
# other libraries it needs, and name_without_idle: the same sources without
# the idle path, linking the engines' copies without it and the same others.
function(duskhaven_engine_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;ENGINES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC ${ARG_ENGINES} ${ARG_LIBS} PRIVATE dh_build_options)
  add_library(${name}_without_idle STATIC EXCLUDE_FROM_ALL ${ARG_SOURCES})
  list(TRANSFORM ARG_ENGINES APPEND _without_idle)
  target_link_libraries(${name}_without_idle PUBLIC ${ARG_ENGINES} ${ARG_LIBS} PRIVATE dh_build_options)
  target_compile_definitions(${name}_without_idle PRIVATE DUSKHAVEN_WITHOUT_IDLE_PATH)
endfunction()

# duskhaven_add_module_without_idle(module factory_source engine output_dir)
# <module>WithoutIdle: the module's factory around the engine library's copy
# without the idle path, a library of the module's own file name in
# `output_dir`.
function(duskhaven_add_module_without_idle module factory_source engine output_dir)
  add_library(${module}_factory_without_idle STATIC EXCLUDE_FROM_ALL ${factory_source})
  target_link_libraries(${module}_factory_without_idle PUBLIC ${engine}_without_idle
                                                       PRIVATE dh_plugin_uri dh_build_options)
  duskhaven_add_module(${module}WithoutIdle ${module}_factory_without_idle ${output_dir})
  set_target_properties(${module}WithoutIdle PROPERTIES OUTPUT_NAME ${module} EXCLUDE_FROM_ALL ON)
endfunction()
