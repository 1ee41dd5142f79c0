# The display piece runs the host's windows and event queue on SDL2.
find_package(SDL2 REQUIRED)
find_package(X11 REQUIRED)
target_link_libraries(hostkit_${name} PUBLIC SDL2::SDL2 X11::X11)
# The wake-up it installs and the key state and text helpers it uses.
target_link_libraries(hostkit_${name} PUBLIC hostkit_wake hostkit_os)
