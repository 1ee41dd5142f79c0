#pragma once
// What the simple drawing objects share around their own fields: reading
// and writing a record as the common fields followed by the class's body,
// reporting their fields to the metadata manager, making a duplicate of
// the same class under the right owner, drawing their one primitive, and
// the ends of the two lines.

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <initializer_list>
#include <type_traits>

#include <drawkit.h>

#include "base/CKvwEntity.h"
#include "base/CommonFields.h"
#include "base/IdRoom.h"

// Reads the common fields and then the class's body with body(in, version).
// A record too short for either answers non-zero: the reader drops the
// object; the body sets the object's fields only once all of them are read.
template <class Body>
void* KvwReadRecord(IEntity* obj, const void* parm, Body body)
{
    auto* m = static_cast<const MSGS_DocReadRec*>(parm);
    if (!m || !m->rec)
        return IM_RTN_TRUE;
    CBlockReader in(m->rec, ReadLE32(m->rec));
    uint32_t length = 0;
    if (!KvwReadCommonFields(obj, in, m->version, &length))
        return IM_RTN_TRUE;
    return body(in, m->version) && in.Ok() ? IM_RTN_NULL : IM_RTN_TRUE;
}

// Writes the common fields of the version and the body (body(out)); answers
// the cursor past the record, or the cursor itself when nothing was written.
template <class Body>
void* KvwWriteRecord(IEntity* obj, const void* parm, Body body)
{
    auto* m = static_cast<const MSGS_DocWriteRec*>(parm);
    if (!m || !m->cursor)
        return IM_RTN_NULL;
    CBlockWriter out(KvwRecordLength(obj, m->version));
    KvwWriteCommonFields(obj, out, m->version);
    body(out);
    if (!out.Ok())
        return m->cursor;
    std::copy(out.Data(), out.Data() + out.Used(), m->cursor);
    return m->cursor + out.Used();
}

// One field of a metadata report.
struct KvwField {
    const char16_t* key;
    void* data;
    uint32_t type;
    // Enumerations: the names list and the values table; field flags.
    const char16_t* texts = nullptr;
    const void* table = nullptr;
    uint32_t flags = 0;
};

// The whole report: the base's part under the tag, the fields, the end.
void* KvwEnumFields(CDbEntity* obj, void* parm, const char16_t* tag, std::initializer_list<KvwField> fields);

// A new object of class T for a duplicate: in the same document, owned by
// the given owner or else by the owner of the object copied, completed by
// the base (ids, properties, the insert flag). The caller copies its fields.
// Null, with nothing made, when the copy would need a new id and the
// drawing has none left (a copy that replaces its original keeps its id).
template <class T>
T* KvwNewDuplicate(T* self, const void* parm)
{
    auto* m = static_cast<const MSGS_EntDuplicate*>(parm);
    if (!(m && m->insert) && !KvwRoomForIds(self->Document(), 1))
        return nullptr;
    IMObject* owner = m && m->parent ? m->parent : static_cast<IMObject*>(self->Msg(MSG_DbParent, nullptr));
    T* copy = new T(self->Document(), owner);
    MSGS_EntFinishCopy finish{static_cast<uint8_t>(m && m->insert ? 1 : 0), copy};
    self->Msg(MSG_EntFinishCopy, &finish);
    return copy;
}

// The common properties, then the class's own line: text n of the plug-in
// formatted with the types and the arguments.
template <class... Args>
void* KvwListText(CKvwEntity* obj, void* parm, const char16_t* format, const char16_t* types, Args... args)
{
    auto* out = static_cast<IStr*>(parm);
    if (!out)
        return IM_RTN_NULL;
    obj->Msg(MSG_EntListProps, out);
    ObjRef<IStr> line(MakeStr());
    if (!line || !format)
        return IM_RTN_NULL;
    StrFormat(line.Get(), types, format, args...);
    out->StrAppendStr(line.Get());
    return IM_RTN_NULL;
}

// The answer to MSG_EntGetKeyPoint: the point when there is one.
void* KvwAnswerKeyPoint(void* parm, const GPOINT3D* pt);

// Drawing an object of a final class that leaves the set-up to the base and
// keeps no fill record: the set-up runs in place (sending it to itself
// would only walk two switches to the same call, and there is no record to
// ask for), then the object's one primitive with its geometry.
template <class T, class Geom>
void* KvwDrawOne(T* obj, void* parm, uint32_t primitive, Geom* geom)
{
    static_assert(std::is_final_v<T>, "a derived class could answer the set-up or keep a fill record");
    auto* gp = static_cast<IMObject*>(parm);
    if (!gp)
        return IM_RTN_NULL;
    assert(!obj->FillRec());
    obj->SetupGeo(gp, CKvwEntity::FillSource::NoRecord);
    gp->Msg(primitive, geom);
    return IM_RTN_NULL;
}

// Sets end `index` of a line (0 the first, 1 the second) and tells the
// object, so that whatever derives from the ends follows; any other index
// changes nothing and answers false.
template <class Point>
bool KvwSetLineEnd(IMObject* obj, int32_t index, const Point& value, Point* p1, Point* p2)
{
    if (index != 0 && index != 1)
        return false;
    *(index == 0 ? p1 : p2) = value;
    obj->Msg(MSG_EntDataChanged, nullptr);
    return true;
}

// Snapping a line (MSG_EntSnapPoints): with bit 0 of the flags, the grid
// (the collector) moves each end in place onto its nearest grid point by
// snapMsg; the object is told its data changed either way.
template <class Point>
void KvwSnapLineEnds(IMObject* obj, const MSGS_EntSnapPoints* m, uint32_t snapMsg, Point* p1, Point* p2)
{
    if (m && m->collector && (m->flags & 1) != 0) {
        m->collector->Msg(snapMsg, p1);
        m->collector->Msg(snapMsg, p2);
    }
    obj->Msg(MSG_EntDataChanged, nullptr);
}

// MSG_EntDynEdit: runs the object's editing command (request) through the
// command manager and hands it the object and a copy of the point where the
// edit begins. Answers 0 whether or not the command started.
void* KvwStartDynEdit(IEntity* obj, void* parm, const char16_t* request);

// The answer to MSG_EntGetKeyPoint of a line from a to b: key 0 its start,
// 1 its end, 2 its middle; any other key is none. A flat line gives its
// ends at z = 0.
void* KvwLineKeyPoint(void* parm, const GPOINT3D& a, const GPOINT3D& b);

// The doubles of a body in order: as floats below version 25, widened, and
// as doubles from 25.
void KvwGetDoubles(CBlockReader& in, uint32_t version, std::initializer_list<double*> fields);

// Sets one field of an object by its metadata key through the metadata
// manager, which tells the object what changed; without one the value
// (size bytes) is copied into the object's own field and the object told
// the same. False when neither could set it.
bool KvwSetByKey(IMObject* obj, const char16_t* key, const void* value, uint32_t type, void* field, size_t size);
