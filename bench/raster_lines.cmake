# The renderer's lines are measured against cairo's image surface.
find_package(PkgConfig REQUIRED)
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)
target_link_libraries(bench_raster_lines PRIVATE PkgConfig::CAIRO)
