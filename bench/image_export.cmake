# The export steps come from the drawing-commands plug-in's library; the
# objects drawn are the plug-in tests' line doubles.
target_link_libraries(bench_image_export PRIVATE kvwcmds_core)
target_include_directories(bench_image_export PRIVATE ${CMAKE_SOURCE_DIR}/plugins/kvwcmds/tests/support)
