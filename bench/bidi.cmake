# The bidirectional algorithm is measured against GNU FriBidi.
find_package(PkgConfig REQUIRED)
pkg_check_modules(FRIBIDI REQUIRED IMPORTED_TARGET fribidi)
target_link_libraries(bench_bidi PRIVATE PkgConfig::FRIBIDI)
