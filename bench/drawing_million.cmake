# The view lives in the drawing plug-in's library; the drawings are made by
# kvdrawgen's library.
target_link_libraries(bench_drawing_million PRIVATE kvwdb_core kvdrawgen_lib)
target_include_directories(bench_drawing_million PRIVATE ${CMAKE_SOURCE_DIR}/plugins/kvwdb/src)
