# The key store is part of the host layer's static os piece.
target_link_libraries(fuzz_${name} PRIVATE hostkit_headers hostkit_os)
