# The book lives in the drawing plug-in's library.
target_link_libraries(fuzz_book_commands PRIVATE kvwdb_core)
