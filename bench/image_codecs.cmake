# The direct paths the image codecs are measured against.
find_package(PNG REQUIRED)
find_package(ZLIB REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(TURBOJPEG REQUIRED IMPORTED_TARGET libturbojpeg)
target_link_libraries(bench_image_codecs PRIVATE PNG::PNG ZLIB::ZLIB PkgConfig::TURBOJPEG)
