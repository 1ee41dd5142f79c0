# The drawing's view lives in the drawing plug-in's library.
target_link_libraries(bench_drawing_view PRIVATE kvwdb_core)
target_include_directories(bench_drawing_view PRIVATE ${CMAKE_SOURCE_DIR}/plugins/kvwdb/src)
