# The drawing document lives in the drawing plug-in's library.
target_link_libraries(fuzz_doc_view_lines PRIVATE kvwdb_core)
