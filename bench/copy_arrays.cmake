# The copy arrays come from the CAD editing plug-in's library and work in
# the drawing plug-in's real document; their requests are the plug-in
# tests' doubles.
target_link_libraries(bench_copy_arrays PRIVATE draftops_core kvwcmds_core kvwdb_core)
target_include_directories(bench_copy_arrays PRIVATE ${CMAKE_SOURCE_DIR}/plugins/kvwcmds/tests/support
                                                     ${CMAKE_SOURCE_DIR}/plugins/kvwdb/src)
