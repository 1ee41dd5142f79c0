# The document-object and picture commands come from the drawing-commands
# plug-in's library and work in the drawing plug-in's real document; their
# point requests are the plug-in tests' doubles.
target_link_libraries(bench_docobj_commands PRIVATE kvwcmds_core kvwdb_core)
target_include_directories(bench_docobj_commands PRIVATE ${CMAKE_SOURCE_DIR}/plugins/kvwcmds/tests/support
                                                         ${CMAKE_SOURCE_DIR}/plugins/kvwdb/src)
