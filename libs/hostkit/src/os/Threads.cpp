/*
 * Reports the calling thread's kernel id and its pthread handle as integers.
 */
#include "hostkit/Threads.h"

#include <pthread.h>
#include <unistd.h>

namespace hk {

uint32_t CurrentThreadId()
{
    return static_cast<uint32_t>(::gettid());
}

uintptr_t CurrentThreadHandle()
{
    return static_cast<uintptr_t>(::pthread_self());
}

} // namespace hk
