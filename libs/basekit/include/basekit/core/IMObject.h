#pragma once
// The base of every object: a reference count, a flags word and one message
// handler. Behaviour between objects travels as numbered messages through Msg.
//
// Interface classes (IStr, IDbObject, IDbList ...) are views: their methods
// only send fixed ids. An object is handed out and used only as an interface
// class its own class derives from, so every view is a real upcast or a
// checked downcast (AsView below), never a cast to a class the object is not.
// The views of one object lie in one line of single inheritance from
// IMObject, so all of them share the object's address and a message result
// may be taken as any view its class has. Where a class inherits an
// implementation and is handed out as a narrower view than that
// implementation's own, the view derives from the implementation: every list
// is a tree node, so IDbList derives from CDbObject and CDbList from IDbList.
// A role outside that line belongs to another object that this one owns and
// hands out, never to a second base class.

#include <cassert>
#include <cstdint>

#include "basekit/core/Export.h"

class IArray;

// The class of a message is its id with the low eight bits cleared.
constexpr uint32_t MSGC_MASK = 0xFFFFFF00u;
constexpr uint32_t MSGC_GENERIC = 0x000;
constexpr uint32_t MSGC_DBOBJ = 0x100;
constexpr uint32_t MSGC_DBOTYPE = 0x200;
constexpr uint32_t MSGC_DBML = 0x300;
constexpr uint32_t MSGC_DBENUM = 0x400;
constexpr uint32_t MSGC_SYSTEM = 0x500;
constexpr uint32_t MSGC_CMD = 0xD00;
constexpr uint32_t MSGC_MQ = 0xE00;
constexpr uint32_t MSGC_SUBSCRIBE = 0xF00;
constexpr uint32_t MSGC_TIMEMGR = 0x1200;
constexpr uint32_t MSGC_LOG = 0x1800;
constexpr uint32_t MSGC_NOTICE = 0x1900;
constexpr uint32_t MSGC_SELSET = 0x2800;
constexpr uint32_t MSGC_ATRMGR = 0x2900;
constexpr uint32_t MSGC_REFLIST = 0x2F00;
constexpr uint32_t MSGC_XPMGR = 0x6200;

// Generic messages every object may answer.
constexpr uint32_t MSG_ObjCopy = 0;
constexpr uint32_t MSG_ObjDType = 1;
constexpr uint32_t MSG_ObjSerialize = 2;
constexpr uint32_t MSG_ObjDeserialize = 3;

// What an object holds, the answer to message 1.
enum DATATYPE : uint32_t {
    DT_NONE = 0,
    DT_STRING = 1,
    DT_IMAGE = 2,
    DT_ARRAY = 3,
};

// Message parameters and results are pointer-sized; these turn plain values
// into them and back without losing the sign of a 32-bit result.
inline void* MsgParm(uintptr_t v) { return reinterpret_cast<void*>(v); }
inline void* MsgParmBool(bool v) { return reinterpret_cast<void*>(static_cast<uintptr_t>(v ? 1 : 0)); }
inline void* MsgResult(int32_t v) { return reinterpret_cast<void*>(static_cast<intptr_t>(v)); }
inline uint32_t MsgU32(void* r) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(r)); }
inline int32_t MsgI32(void* r) { return static_cast<int32_t>(reinterpret_cast<intptr_t>(r)); }
inline bool MsgBool(void* r) { return r != nullptr; }

class KV_EXPORT IMObject {
public:
    IMObject() = default;
    IMObject(const IMObject&) = default;            // copies count and flags as they stand
    IMObject& operator=(const IMObject&) = default;
    virtual ~IMObject() {}

    virtual void* Msg(uint32_t id, void* parm) = 0;

    virtual void Release()
    {
        m_refs = static_cast<int16_t>(m_refs - 1);
        if (m_refs <= 0)
            delete this;
    }

    virtual void AddRef()
    {
        // The count is 16-bit: holding more references than it can count is the
        // caller's fault, and wrapping would free the object early.
        assert(m_refs < INT16_MAX && "IMObject reference count overflow");
        m_refs = static_cast<int16_t>(m_refs + 1);
    }

    virtual int RefCount() { return m_refs; }

    // Generic messages.
    IMObject* ObjCopy() { return static_cast<IMObject*>(Msg(MSG_ObjCopy, nullptr)); }
    DATATYPE ObjDType() { return static_cast<DATATYPE>(MsgU32(Msg(MSG_ObjDType, nullptr))); }
    void Serialize(IArray* stream) { Msg(MSG_ObjSerialize, stream); }
    bool Deserialize(IArray* stream) { return MsgBool(Msg(MSG_ObjDeserialize, stream)); }

    int16_t m_refs = 1;    // signed 16-bit reference count
    uint16_t m_flags = 0;  // the object tree keeps its node flags here
};

// The checked downcast from an object to a view of its class: the sanitizer
// build asserts that the object really is one; a release build pays nothing.
template <class View>
View* AsView(IMObject* o)
{
    assert((!o || dynamic_cast<View*>(o)) && "object taken as a view its class does not have");
    return static_cast<View*>(o);
}

// A message to an object that may be absent: an absent one answers null.
inline void* MsgTo(IMObject* o, uint32_t id, void* parm = nullptr)
{
    return o ? o->Msg(id, parm) : nullptr;
}
