# System libraries panekit links: FreeType for every font it draws or lays out.
find_package(Freetype REQUIRED)
target_link_libraries(panekit PRIVATE Freetype::Freetype)

# Test-only: the bidirectional tests compare with an independent implementation.
find_package(PkgConfig REQUIRED)
pkg_check_modules(FRIBIDI REQUIRED IMPORTED_TARGET fribidi)

# Printing: CUPS for the destinations and jobs, zlib for the PDF page images.
find_package(ZLIB REQUIRED)
find_package(Cups REQUIRED)
target_link_libraries(panekit PRIVATE Cups::Cups ZLIB::ZLIB)
