# System libraries basekit links: zlib for the data streams and the own image
# format, libjpeg, libpng and libtiff for the image files.
find_package(ZLIB REQUIRED)
find_package(JPEG REQUIRED)
find_package(PNG REQUIRED)
find_package(TIFF REQUIRED)
target_link_libraries(basekit PRIVATE ZLIB::ZLIB JPEG::JPEG PNG::PNG TIFF::TIFF)
