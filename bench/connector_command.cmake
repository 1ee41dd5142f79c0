# GSLINK comes from the drawing-commands plug-in's library and works in the
# drawing plug-in's real document, seen through its view; its request is a
# double of the benchmark's own.
target_link_libraries(bench_connector_command PRIVATE kvwcmds_core kvwdb_core)
target_include_directories(bench_connector_command PRIVATE ${CMAKE_SOURCE_DIR}/plugins/kvwcmds/tests/support
                                                           ${CMAKE_SOURCE_DIR}/plugins/kvwdb/src)
