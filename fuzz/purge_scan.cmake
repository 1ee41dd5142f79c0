# The purge lives in the drawing plug-in's static library.
target_link_libraries(fuzz_purge_scan PRIVATE kvwdb_core)
