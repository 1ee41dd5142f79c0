# The polygon fills are measured against cairo's image surface.
find_package(PkgConfig REQUIRED)
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)
target_link_libraries(bench_raster_fills PRIVATE PkgConfig::CAIRO)
