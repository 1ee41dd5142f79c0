# The hatch fill style lives in the drawing plug-in's library.
target_link_libraries(bench_drawing_hatch PRIVATE kvwdb_core)
