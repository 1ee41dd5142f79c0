// The quit request sits in a file of its own so that a program taking the
// thread functions from the static library does not take a second copy of
// the request with them.
#include <atomic>

#include "hostkit/Threads.h"

namespace hk {

namespace {
std::atomic<bool>& QuitFlag()
{
    static std::atomic<bool> quit{false};
    return quit;
}
} // namespace

void PostQuit()
{
    QuitFlag().store(true);
}

bool TakeQuit()
{
    return QuitFlag().exchange(false);
}

} // namespace hk
