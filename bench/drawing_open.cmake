# The drawing file's reader and writer live in the drawing plug-in's library;
# the drawing is made by kvdrawgen's library.
target_link_libraries(bench_drawing_open PRIVATE kvwdb_core kvdrawgen_lib)
