# The spline polygon, the polygon and the view live in the drawing plug-in's
# library; the drawings are made by kvdrawgen's library.
target_link_libraries(bench_spline_polygon PRIVATE kvwdb_core kvdrawgen_lib)
target_include_directories(bench_spline_polygon PRIVATE ${CMAKE_SOURCE_DIR}/plugins/kvwdb/src)
