# The gradient fill style lives in the drawing plug-in's library.
target_link_libraries(bench_drawing_gradient PRIVATE kvwdb_core)
