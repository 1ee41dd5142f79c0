# The line commands come from the drawing-commands plug-in's library; the
# drawing they draw into is the plug-in tests' document double.
target_link_libraries(bench_line_command PRIVATE kvwcmds_core)
target_include_directories(bench_line_command PRIVATE ${CMAKE_SOURCE_DIR}/plugins/kvwcmds/tests/support)
