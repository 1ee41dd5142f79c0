# The line styles live in the drawing plug-in's library.
target_link_libraries(bench_drawing_dashes PRIVATE kvwdb_core)
