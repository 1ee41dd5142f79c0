# The window piece presents pixel images on SDL2 windows.
find_package(SDL2 REQUIRED)
target_link_libraries(hostkit_${name} PUBLIC SDL2::SDL2)
