# The drawing-order commands come from the drawing-commands plug-in's
# library; their pick request is the plug-in tests' double.
target_link_libraries(bench_order_command PRIVATE kvwcmds_core)
target_include_directories(bench_order_command PRIVATE ${CMAKE_SOURCE_DIR}/plugins/kvwcmds/tests/support)
