# The link and its address rules live in the drawing plug-in's library.
target_link_libraries(fuzz_link_address PRIVATE kvwdb_core)
