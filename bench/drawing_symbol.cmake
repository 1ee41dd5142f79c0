# The symbol fill style and the drawing lines live in the drawing plug-in's library.
target_link_libraries(bench_drawing_symbol PRIVATE kvwdb_core)
