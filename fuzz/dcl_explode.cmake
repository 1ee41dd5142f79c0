# The decompressor lives in the drawing plug-in's static library.
target_link_libraries(fuzz_dcl_explode PRIVATE kvwdb_dcl_lib)
