# A loadable LV2 module named exactly <target>.so: the exported entry points
# around the plug-in layers, with `engine_factory` choosing the engine and the
# plug-in's identity, whose binary must be that file name. Only the LV2 entry
# points leave the library.
function(duskhaven_add_module target engine_factory output_dir)
  add_library(${target} MODULE $<TARGET_OBJECTS:dh_plugin_entry_points> $<TARGET_OBJECTS:dh_manifest_entry_points>)
  target_link_libraries(${target} PRIVATE dh_manifest dh_plugin ${engine_factory} dh_build_options)
  set_target_properties(${target} PROPERTIES
    PREFIX ""
    OUTPUT_NAME ${target}
    LIBRARY_OUTPUT_DIRECTORY ${output_dir}
    LINK_DEPENDS ${PROJECT_SOURCE_DIR}/plugin/exports.map)
  target_link_options(${target} PRIVATE -Wl,--version-script=${PROJECT_SOURCE_DIR}/plugin/exports.map)
  if(NOT DUSKHAVEN_SANITIZE AND NOT DUSKHAVEN_THREAD_SANITIZE)
    # The sanitizer runtime lives in the host executable, so only the plain
    # build can insist that every symbol resolves inside the module.
    target_link_options(${target} PRIVATE -Wl,--no-undefined)
  endif()
endfunction()
