# The hatch, ACAD hatch and bitmap fill-style entries live in the drawing plug-in's library.
target_link_libraries(fuzz_fstyle_hatch_bitmap PRIVATE kvwdb_core)
