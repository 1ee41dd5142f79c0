# The engine's own cache subsystem the glyph cache is measured against.
find_package(Freetype REQUIRED)
target_link_libraries(bench_glyph_cache PRIVATE Freetype::Freetype)
