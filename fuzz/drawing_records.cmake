# The record classes live in the drawing plug-in's library.
target_link_libraries(fuzz_drawing_records PRIVATE kvwdb_core)
