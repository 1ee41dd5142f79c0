# The common record fields live in the drawing plug-in's static library.
target_link_libraries(fuzz_kvw_common_fields PRIVATE kvwdb_core)
