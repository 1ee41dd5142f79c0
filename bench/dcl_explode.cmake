# The decompressor lives in the drawing plug-in's static library and is
# measured against Debian's libdynamite.
find_package(PkgConfig REQUIRED)
pkg_check_modules(DYNAMITE REQUIRED IMPORTED_TARGET libdynamite)
target_link_libraries(bench_dcl_explode PRIVATE kvwdb_dcl_lib PkgConfig::DYNAMITE)
target_include_directories(bench_dcl_explode PRIVATE ${CMAKE_SOURCE_DIR}/plugins/kvwdb/src)
