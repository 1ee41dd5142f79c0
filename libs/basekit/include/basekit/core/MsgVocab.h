#pragma once
// The vocabulary every message handler is written in:
//
//   void* CThing::Msg(MSGDISPATCH)
//   {
//       if ((MSGID & MSGC_MASK) == MSGC_DBOBJ)
//           return MSGFWDBASE(CDbObject, MSGID);
//       switch (MSGID) {
//       case MSG_ThingDo: return OnDo(MPPTR);
//       }
//       return IM_RTN_IGNORED;
//   }
//   void* CThing::OnDo(MSGP) { MPARMPTR(MSGS_ThingDo*, pmsg); ... return IM_RTN_NOTHING; }

#include <cstdint>
#include <cstdio>

#include "basekit/core/IMObject.h"

#define MSGID msgId_
#define MPPTR msgParm_
#define MSGDISPATCH uint32_t MSGID, void* MPPTR
#define MSGP void* MPPTR
#define VOIDP void*
#define MPTYPE void*

// Views of the parameter inside a handler.
#define MPARMPTR(type, name) type name = reinterpret_cast<type>(MPPTR)
#define MPARMINT(name) int32_t name = static_cast<int32_t>(reinterpret_cast<intptr_t>(MPPTR))
#define MPARMBOOL(name) bool name = (reinterpret_cast<uintptr_t>(MPPTR) & 0xFF) != 0
// The same views of a value handed in explicitly.
#define MPARMPTRV(type, name, v) type name = reinterpret_cast<type>(v)
#define MPARMINTV(name, v) int32_t name = static_cast<int32_t>(reinterpret_cast<intptr_t>(v))
#define MPARMBOOLV(name, v) bool name = (reinterpret_cast<uintptr_t>(v) & 0xFF) != 0

// Results.
#define MRTNVAL(v) reinterpret_cast<void*>(static_cast<intptr_t>(v))
#define MRTNTYPE(type, r) static_cast<type>(reinterpret_cast<intptr_t>(r))
#define IM_RTN_IGNORED nullptr
#define IM_RTN_NOTHING nullptr
#define IM_RTN_NULL nullptr
#define IM_RTN_INVALID reinterpret_cast<void*>(static_cast<intptr_t>(-1))
#define IM_RTN_TRUE reinterpret_cast<void*>(static_cast<intptr_t>(1))
#define IM_RTN_FALSE nullptr

// Forwarding to a base class's handler.
#define MSGFWDBASE(base, id) base::Msg((id), MPPTR)
#define MSGFWD(obj, id) (obj)->Msg((id), MPPTR)

// An internal error: reported on the console, never thrown. The text is a
// UTF-16 literal (u"...").
BASEKIT_API void KvReportInternalError(const char* file, int line, const char16_t* text);
#define ERRTRAP(cond, text)                                   \
    do {                                                      \
        if (cond)                                             \
            KvReportInternalError(__FILE__, __LINE__, text);  \
    } while (0)
