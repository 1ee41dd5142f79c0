# The drawing plug-in's reader, writer and safe save, and kvdrawgen's files.
target_link_libraries(bench_drawing_lines PRIVATE kvwdb_core kvdrawgen_lib)
