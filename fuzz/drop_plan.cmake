# The drop plan lives in the drawing plug-in's library.
target_link_libraries(fuzz_drop_plan PRIVATE kvwdb_core)
