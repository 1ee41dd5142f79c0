# The baseline copies straight into the host window's surface.
find_package(SDL2 REQUIRED)
target_link_libraries(bench_window_present PRIVATE SDL2::SDL2 hostkit_headers)
