# The pan image is presented into a headless SDL window.
find_package(SDL2 REQUIRED)
target_link_libraries(bench_rtpan_step PRIVATE SDL2::SDL2 hostkit_headers)
