# The drawing engine is measured against the renderer fed pre-converted
# shapes, and its hatch fills against cairo clipping to the path.
find_package(PkgConfig REQUIRED)
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)
target_link_libraries(bench_geoproc PRIVATE PkgConfig::CAIRO)
