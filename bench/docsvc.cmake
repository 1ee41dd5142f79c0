# The references the document services are measured against: libexpat for
# the XML reader, libpng's simplified API for the packed images.
find_package(EXPAT REQUIRED)
find_package(PNG REQUIRED)
target_link_libraries(bench_docsvc PRIVATE EXPAT::EXPAT PNG::PNG)
