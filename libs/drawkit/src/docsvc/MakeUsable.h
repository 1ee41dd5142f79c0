#pragma once
// Objects whose constructor may fail to make a part they cannot work
// without: such an object says so through IsUsable(), and its maker hands
// out only a usable one.

#include <new>
#include <utility>

#include <basekit.h>

// A new T, or null when it could not be made or is not usable (then it is
// released here).
template <class T, class... Args>
T* MakeIfUsable(Args&&... args)
{
    ObjRef<T> made(new (std::nothrow) T(std::forward<Args>(args)...));
    return made && made->IsUsable() ? made.Detach() : nullptr;
}
