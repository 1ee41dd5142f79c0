# The drawing tables live in the drawing plug-in's library.
target_link_libraries(bench_table_names PRIVATE kvwdb_core)
