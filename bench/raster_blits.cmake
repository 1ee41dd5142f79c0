# The baselines the image blits are measured against.
find_package(PkgConfig REQUIRED)
pkg_check_modules(BLITS_BASE REQUIRED IMPORTED_TARGET pixman-1 cairo)
target_link_libraries(bench_raster_blits PRIVATE PkgConfig::BLITS_BASE)
