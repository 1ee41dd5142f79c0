# The font, fill-style and colour tables live in the drawing plug-in's library.
target_link_libraries(fuzz_kvw_tables PRIVATE kvwdb_core)
