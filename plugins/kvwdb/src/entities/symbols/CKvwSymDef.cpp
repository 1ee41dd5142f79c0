/*
 * Handles the symbol definition: a named container whose sub-list is the symbol's content, with a
 * base point. Every change to the content (a drop, a change notice, a data change, a transform, a
 * record read) goes through Changed, which forgets the cached box and bumps m_changes. Drawing
 * refreshes the box first unless the processor is itself measuring. A drop is refused when it
 * would put the definition inside itself, directly or through a reference of the same name. The
 * record holds a reserved word, the base point and the name, and the older layout puts 28 unread
 * bytes in place of the first two.
 */
#include "entities/symbols/CKvwSymDef.h"

#include "basekit/strings/NoCase.h"

#include "base/KvwText.h"
#include "entities/KvwEntityRecord.h"
#include "entities/symbols/CKvwSymRef.h"

namespace {

constexpr uint32_t kKindCode = 104;
constexpr uint32_t kTypeNameText = 157;
constexpr uint32_t kListText = 158;
// Below the newest layout the first 28 bytes are not read.
constexpr size_t kFixedBytes = 28;

} // namespace

// MakeStr may give null; Name answers empty text for that case.
CKvwSymDef::CKvwSymDef(IMObject* doc, IMObject* owner) : CKvwEntity(doc, nullptr), m_name(MakeStr())
{
    if (owner)
        owner->Msg(MSG_DbAppend, this);
}

CKvwSymDef::~CKvwSymDef()
{
    if (m_name)
        m_name->Release();
}

IMObject* MakeKvwSymDef(IMObject* doc, IMObject* owner)
{
    // With nothrow new, a failed allocation returns null to the maker's caller.
    return new (std::nothrow) CKvwSymDef(doc, owner);
}

const char16_t* CKvwSymDef::Name() const
{
    return m_name ? m_name->StrText() : u"";
}

void* CKvwSymDef::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DbOType: return MRTNVAL(OBJKIND_SYMDEF);
    case MSG_DbIdText:
    case MSG_GCtlSampleName: return const_cast<char16_t*>(Name());
    case MSG_DbDropRcv: return OnDropRcv(MPPTR);
    case MSG_EntChgDraws: return OnChgDraws(MPPTR);
    case MSG_EntDataChanged: return OnDataChanged(MPPTR);
    case MSG_EntRightClick: return OnDfltRightClick(MPPTR);
    case MSG_EntDraw:
    case MSG_EntDraw2:
    case MSG_EntDraw3:
    case MSG_EntDraw4: return OnDraw(MPPTR);
    case MSG_EntGetExtents: return m_ext.Answer();
    case MSG_EntTypeName: return const_cast<char16_t*>(KvwText(kTypeNameText));
    case MSG_EntListText: return OnListText(MPPTR);
    case MSG_EntDuplicate: return OnDuplicate(MPPTR);
    case MSG_EntTransform: return OnTransform(MPPTR);
    case MSG_EntKindCode: return MRTNVAL(kKindCode);
    case MSG_EntType: return MRTNVAL(KVWREC_SYMDEF);
    case MSG_EntGetInfo: return OnGetInfo(MPPTR);
    case MSG_MDMEnumObjData: return OnEnumData(MPPTR);
    case MSG_DocReadRec: return OnReadRec(MPPTR);
    case MSG_DocWriteRec: return OnWriteRec(MPPTR);
    case MSG_DocRecSize: return OnRecSize(MPPTR);
    }
    return CKvwEntity::Msg(MSGID, MPPTR);
}

void CKvwSymDef::Changed()
{
    m_ext.Clear();
    ++m_changes;
}

// A null processor only refreshes the box; an extents processor measuring
// the definition is not asked to measure again.
void* CKvwSymDef::OnDraw(MSGP)
{
    auto* gp = static_cast<IGeoProc*>(MPPTR);
    const bool measuring = gp && MsgBool(gp->Msg(MSG_GPIsExtents, nullptr));
    if (!measuring) {
        // The count also goes up when a refresh turns the box from invalid to valid or back, as
        // when empty content becomes measurable.
        const bool wasValid = m_ext.Valid();
        m_ext.Refresh(this, [this](IGeoProc* ext) { EnumSublistGeo(ext); });
        if (m_ext.Valid() != wasValid)
            ++m_changes;
    }
    // The content is drawn only when the box is not outside the processor's area; the pick entity
    // set afterwards makes hits on the content count as the definition.
    if (gp && !m_ext.Outside(gp)) {
        EnumSublistGeo(gp);
        gp->Msg(MSG_GPSetPickEnt, static_cast<IMObject*>(this));
    }
    return IM_RTN_NULL;
}

// A dropped object becomes part of the content, unless it would put the
// definition inside itself.
void* CKvwSymDef::OnDropRcv(MSGP)
{
    if (WouldHoldItself(static_cast<IMObject*>(MPPTR)))
        return IM_RTN_FALSE;
    // Changed runs before the drop is taken, so the box is already forgotten when the new member
    // lands.
    Changed();
    return OnDropRcvOk(MPPTR);
}

bool CKvwSymDef::WouldHoldItself(IMObject* dropped)
{
    auto namesThis = [this](IMObject* o) {
        auto* ref = dynamic_cast<CKvwSymRef*>(o);
        // A match is the definition itself or a reference whose name equals this one ignoring
        // case: "Door" and "DOOR" both match.
        return o == static_cast<IMObject*>(this) || (ref && kvtext::EqualNoCase(ref->Name(), Name()));
    };
    if (!dropped)
        return false;
    if (namesThis(dropped))
        return true;
    // Besides the dropped object, its sub-list is walked from the first entry up to its end
    // marker.
    auto* node = static_cast<IDbObject*>(dropped);
    IDbObject* end = node->DbSLEnd();
    for (IDbObject* o = node->DbFirstSL(); o && o != end; o = o->DbNext())
        if (namesThis(o))
            return true;
    return false;
}

// A change inside the definition redraws every view; the references learn
// of it from the change count.
void* CKvwSymDef::OnChgDraws(MSGP)
{
    Changed();
    return OnEntChgDrawsAll(MPPTR);
}

void* CKvwSymDef::OnDataChanged(MSGP)
{
    Changed();
    return CKvwEntity::Msg(MSG_EntDataChanged, MPPTR);
}

void* CKvwSymDef::OnListText(MSGP)
{
    auto* out = static_cast<IStr*>(MPPTR);
    // The line gives the name and the base point; the members' lines follow only when an output
    // string was given.
    void* answer = KvwListText(this, MPPTR, KvwText(kListText), u"sz", Name(), &m_origin);
    if (out)
        ListSublistEnts(out);
    return answer;
}

void* CKvwSymDef::OnDuplicate(MSGP)
{
    CKvwSymDef* copy = KvwNewDuplicate(this, MPPTR);
    // The name is copied only when both strings exist.
    if (copy->m_name && m_name)
        copy->m_name->StrSetStr(m_name);
    // The copy takes over the cached box, so it need not measure again before its first drawing.
    copy->m_ext.CopyFrom(m_ext);
    copy->m_reserved = m_reserved;
    copy->m_origin = m_origin;
    return static_cast<IEntity*>(copy);
}

// The content moves; the base point stays where it is.
void* CKvwSymDef::OnTransform(MSGP)
{
    MPARMPTR(TMATD*, m);
    if (!m)
        return IM_RTN_NULL;
    TFormSublistEnts(m);
    Changed();
    return IM_RTN_NULL;
}

void* CKvwSymDef::OnGetInfo(MSGP)
{
    MPARMPTR(MSGS_EntGetInfo*, m);
    if (m && m->code == EGI_ORG_PT && m->out) {
        *static_cast<GPOINT3D*>(m->out) = m_origin;
        return IM_RTN_TRUE;
    }
    return CKvwEntity::Msg(MSG_EntGetInfo, MPPTR);
}

void* CKvwSymDef::OnEnumData(MSGP)
{
    // The metadata manager sees two fields: the base point and the name string.
    return KvwEnumFields(this, MPPTR, u"symdef", {{u"origin", &m_origin, MDT_PT3}, {u"symname", &m_name, MDT_STR}});
}

void* CKvwSymDef::OnReadRec(MSGP)
{
    return KvwReadRecord(this, MPPTR, [this](CBlockReader& in, uint32_t version) {
        // Older layouts leave the reserved word 0 and the base point at zero, since their fixed
        // bytes are skipped.
        uint32_t reserved = 0;
        GPOINT3D origin{};
        if (version >= KVW_V25) {
            reserved = in.Get32();
            origin = {in.GetF64(), in.GetF64(), in.GetF64()};
        } else {
            in.Skip(kFixedBytes);
        }
        ObjRef<IStr> name(MakeStr());
        // The name is read into a fresh string, and nothing is stored until the fixed part and the
        // name have both read cleanly.
        if (!in.Ok() || !name || !KvwReadRecStr(name.Get(), in, version))
            return false;
        m_reserved = reserved;
        m_origin = origin;
        m_name->StrSetStr(name.Get());
        Changed();
        return true;
    });
}

// The oldest files keep no base point: their 28 bytes are written empty.
void* CKvwSymDef::OnWriteRec(MSGP)
{
    auto* m = static_cast<const MSGS_DocWriteRec*>(MPPTR);
    // Without a message the version is 0, so the old layout is written.
    const uint32_t version = m ? m->version : 0;
    return KvwWriteRecord(this, MPPTR, [this, version](CBlockWriter& out) {
        if (version >= KVW_V25) {
            out.Put32(m_reserved);
            for (double v : {m_origin.x, m_origin.y, m_origin.z})
                out.PutF64(v);
        } else {
            for (size_t i = 0; i < kFixedBytes; ++i)
                out.Put8(0);
        }
        KvwWriteRecStr(m_name, out, version);
    });
}

void* CKvwSymDef::OnRecSize(MSGP)
{
    uint32_t version = MsgU32(MPPTR);
    // Version 40 and later measure the name with TextBytes, older ones with Text8Bytes. The fixed
    // 28 bytes hold in both layouts, since the newer 4 + 3 × 8 is also 28.
    size_t text = version >= KVW_V40 ? CBlockWriter::TextBytes(m_name) : CBlockWriter::Text8Bytes(m_name);
    return MRTNVAL(static_cast<int32_t>(kFixedBytes + text));
}
