# The drawing document lives in the drawing plug-in's library.
target_link_libraries(bench_doc_index PRIVATE kvwdb_core)
