# The TLS piece speaks TLS through OpenSSL 3 and is linked only by the
# pieces that open secure connections, not into every library.
find_package(OpenSSL 3 REQUIRED)
target_link_libraries(hostkit_${name} PUBLIC OpenSSL::SSL OpenSSL::Crypto)
