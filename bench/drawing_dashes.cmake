# The line styles and grids live in the drawing plug-in's library; the
# grid's record comes from kvdrawgen.
target_link_libraries(bench_drawing_dashes PRIVATE kvwdb_core kvdrawgen_lib)
