# The layer, grid and line-style tables live in the drawing plug-in's library.
target_link_libraries(fuzz_drawing_tables PRIVATE kvwdb_core)
