# The drawing document and its lines live in the drawing plug-in's library.
target_link_libraries(bench_drawing_setup PRIVATE kvwdb_core)
