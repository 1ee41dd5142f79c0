#pragma once
// Small helpers the drawing document's parts share: sending to an object
// that may be missing and reading a message's answer as an object.

#include <basekit.h>

namespace kvwdoc {

inline void* Send(IMObject* to, uint32_t id, void* parm = nullptr)
{
    return to ? to->Msg(id, parm) : nullptr;
}

inline IMObject* ObjOf(void* p)
{
    return static_cast<IMObject*>(p);
}

} // namespace kvwdoc
