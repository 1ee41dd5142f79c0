# The drawing document, its reader, writer and views live in the drawing
# plug-in's library; kvdrawgen writes the drawing.
target_link_libraries(bench_drawing_doc PRIVATE kvwdb_core kvdrawgen_lib)
