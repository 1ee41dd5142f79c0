# MOVESHEET comes from the drawing-commands plug-in's library and works in
# the drawing plug-in's real document; its pick request is the plug-in
# tests' double.
target_link_libraries(bench_sheet_commands PRIVATE kvwcmds_core kvwdb_core)
target_include_directories(bench_sheet_commands PRIVATE ${CMAKE_SOURCE_DIR}/plugins/kvwcmds/tests/support
                                                        ${CMAKE_SOURCE_DIR}/plugins/kvwdb/src)
