# The network plug-in's digests, measured beside OpenSSL's EVP ones.
find_package(OpenSSL 3 REQUIRED)
target_link_libraries(bench_${name} PRIVATE wirehub_core OpenSSL::Crypto)
