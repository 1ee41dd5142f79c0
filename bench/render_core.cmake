# The renderer core is measured against cairo's image surface.
find_package(PkgConfig REQUIRED)
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)
target_link_libraries(bench_render_core PRIVATE PkgConfig::CAIRO)
