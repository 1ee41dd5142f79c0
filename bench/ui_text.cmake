# The engine's own glyph cache the renderer's text is measured against.
find_package(PkgConfig REQUIRED)
pkg_check_modules(FREETYPE2 REQUIRED IMPORTED_TARGET freetype2)
target_link_libraries(bench_ui_text PRIVATE PkgConfig::FREETYPE2)
