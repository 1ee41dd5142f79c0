# The dimension formatter lives in the drawing plug-in's library.
target_link_libraries(fuzz_dim_format PRIVATE kvwdb_core)
