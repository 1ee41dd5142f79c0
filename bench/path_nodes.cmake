# PATH3 comes from the drawing-commands plug-in's library and works in the
# drawing plug-in's real document; its requests are the plug-in tests'
# doubles.
target_link_libraries(bench_path_nodes PRIVATE kvwcmds_core kvwdb_core)
target_include_directories(bench_path_nodes PRIVATE ${CMAKE_SOURCE_DIR}/plugins/kvwcmds/tests/support
                                                    ${CMAKE_SOURCE_DIR}/plugins/kvwdb/src)
