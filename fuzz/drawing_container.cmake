# The drawing file's reader and writer live in the drawing plug-in's library.
target_link_libraries(fuzz_drawing_container PRIVATE kvwdb_core)
