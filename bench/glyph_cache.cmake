# The TrueType engine whose bitmap glyphs the baseline hash map keeps.
find_package(Freetype REQUIRED)
target_link_libraries(bench_glyph_cache PRIVATE Freetype::Freetype)
