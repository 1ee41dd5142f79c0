# The calendar classes and the view live in the drawing plug-in's library;
# the drawings are made by kvdrawgen's library.
target_link_libraries(bench_drawing_calendars PRIVATE kvwdb_core kvdrawgen_lib)
target_include_directories(bench_drawing_calendars PRIVATE ${CMAKE_SOURCE_DIR}/plugins/kvwdb/src)
