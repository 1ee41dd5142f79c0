#include "entities/factory/CKvwFactory.h"

#include "base/KvwText.h"
#include "entities/KvwEntityRecord.h"
#include "tables/CKvwTableItem.h"
#include "basekit/protocol/ObjKinds.h"

namespace {

constexpr uint32_t kObjectMenuKind = 101;
constexpr uint32_t kTypeNameText = 180;
constexpr uint32_t kListText = 181;
// Record version, two ids and the flag before the tooltip.
constexpr uint32_t kBodyFixed = 11;
constexpr int32_t kTipDx = 12;
constexpr int32_t kTipDy = 23;

} // namespace

CKvwFactory::CKvwFactory(IMObject* doc, IMObject* owner) : CKvwEntity(doc, nullptr), m_tooltip(MakeStr())
{
    if (owner)
        owner->Msg(MSG_DbAppend, this);
}

CKvwFactory::~CKvwFactory()
{
    if (m_tooltip)
        m_tooltip->Release();
}

IMObject* MakeKvwFactory(IMObject* doc, IMObject* owner)
{
    return new CKvwFactory(doc, owner);
}

void* CKvwFactory::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DbOType: return MRTNVAL(OBJKIND_FACTORY);
    case MSG_EntType: return MRTNVAL(KVWREC_FACTORY);
    case MSG_EntKindCode: return MRTNVAL(kObjectMenuKind);
    case MSG_EntTypeName: return const_cast<char16_t*>(KvwText(kTypeNameText));
    case MSG_DbResizeFrameOn:
    case MSG_DbResizeFrameOff:
    case MSG_EntCheckResize:
    case MSG_EntPrepResize: return ToDisplay(MSGID, MPPTR);
    case MSG_EntSetProps: return OnSetProps(MPPTR);
    case MSG_EntDblClick: return OnDblClick(MPPTR);
    case MSG_EntRightClick: return OnDfltRightClick(MPPTR);
    case MSG_EntHitTest: return OnHitTest(MPPTR);
    case MSG_EntFactoryMake: return OnFactoryMake(MPPTR);
    case MSG_EntDraw: return OnDraw(MPPTR);
    case MSG_EntListText: return OnListText(MPPTR);
    case MSG_EntDuplicate: return OnDuplicate(MPPTR);
    case MSG_EntTransform: TFormSublistEnts(static_cast<TMATD*>(MPPTR)); return IM_RTN_NULL;
    case MSG_EntSetFactory: m_factory = MPPTR ? 1 : 0; return IM_RTN_NULL;
    case MSG_EntIsFactory: return MRTNVAL(m_factory);
    case MSG_EntIdChanged: return OnIdChanged(MPPTR);
    case MSG_MDMEnumObjData: return OnEnumData(MPPTR);
    case MSG_CtlTooltip: return OnTooltip(MPPTR);
    case MSG_DocReadRec: return OnReadRec(MPPTR);
    case MSG_DocWriteRec: return OnWriteRec(MPPTR);
    case MSG_DocRecSize: return OnRecSize(MPPTR);
    }
    return CKvwEntity::Msg(MSGID, MPPTR);
}

// Looked up in the drawing's index, then kept only when it hangs directly
// under this factory.
IMObject* CKvwFactory::Child(uint32_t id)
{
    IMObject* doc = Document();
    if (id == 0 || !doc)
        return nullptr;
    auto* obj = static_cast<IMObject*>(doc->Msg(MSG_IndexGet, MsgParm(id)));
    if (!obj || obj == static_cast<IMObject*>(this))
        return nullptr;
    return obj->Msg(MSG_DbParent, nullptr) == static_cast<IMObject*>(this) ? obj : nullptr;
}

void* CKvwFactory::ToDisplay(uint32_t msg, void* parm)
{
    IMObject* display = Child(m_displayId);
    return display ? display->Msg(msg, parm) : IM_RTN_NULL;
}

// The factory takes the properties and hands its own block on, so that the
// item shows in the colours it was given.
void* CKvwFactory::OnSetProps(MSGP)
{
    void* r = CKvwEntity::Msg(MSG_EntSetProps, MPPTR);
    if (IMObject* display = Child(m_displayId))
        display->Msg(MSG_EntSetProps, Props());
    return r;
}

void* CKvwFactory::OnDblClick(MSGP)
{
    MSGS_DbFindEvent find{EVT_DBLCLICK, nullptr};
    auto* event = static_cast<IMObject*>(Msg(MSG_DbFindEvent, &find));
    if (event && MsgBool(event->Msg(MSG_AtrPerform, MPPTR)))
        return IM_RTN_TRUE;
    return CKvwEntity::Msg(MSG_EntDblClick, MPPTR);
}

void* CKvwFactory::OnHitTest(MSGP)
{
    return ToDisplay(MSG_EntHitTest, MPPTR) ? static_cast<IMObject*>(this) : IM_RTN_NULL;
}

// A fresh copy of the prototype, numbered and moved so that its origin lies
// on the cursor point; null when the prototype is not one of the children
// (the drag then copies the factory itself).
void* CKvwFactory::OnFactoryMake(MSGP)
{
    MPARMPTR(const MSGS_EntFactoryMake*, m);
    IMObject* doc = Document();
    IMObject* proto = Child(m_protoId);
    if (!doc || !proto)
        return IM_RTN_NULL;
    IEntity* parent = m ? m->parent : nullptr;
    auto* list = static_cast<IMObject*>(doc->Msg(MSG_DocGetEntList, nullptr));
    if (!parent)
        parent = dynamic_cast<IEntity*>(list);
    // Without an entity to own it the copy is made beside the prototype and
    // then moved to the drawing's list; the number it gets on the way is no
    // change of the factory's children.
    m_making = true;
    MSGS_EntDuplicate dup{0, parent};
    auto* copy = static_cast<IMObject*>(proto->Msg(MSG_EntDuplicate, &dup));
    m_making = false;
    if (!copy)
        return IM_RTN_NULL;
    if (!parent && list)
        list->Msg(MSG_DbAppend, copy);
    doc->Msg(MSG_DocAssignId, copy);
    GPOINT3D origin{};
    MSGS_EntGetInfo info{EGI_ORG_PT, nullptr, &origin};
    const auto* cursor = reinterpret_cast<const GPOINT3D*>(pgp[pCsrPt]);
    if (cursor && MsgBool(copy->Msg(MSG_EntGetInfo, &info))) {
        TMATD tm;
        TMIdentity(&tm);
        TMTran(&tm, cursor->x - origin.x, cursor->y - origin.y, cursor->z - origin.z);
        copy->Msg(MSG_EntTransform, &tm);
    }
    return copy;
}

void* CKvwFactory::OnDraw(MSGP)
{
    auto* gp = static_cast<IGeoProc*>(MPPTR);
    if (!gp || SOWinDraw(gp))
        return IM_RTN_NULL;
    return ToDisplay(MSG_EntDraw, MPPTR);
}

void* CKvwFactory::OnListText(MSGP)
{
    MPARMPTR(IStr*, out);
    if (!out)
        return IM_RTN_NULL;
    KvwListText(this, out, KvwText(kListText), u"iis", m_displayId, m_protoId, m_tooltip ? m_tooltip->StrText() : u"");
    ListSublistEnts(out);
    return IM_RTN_NULL;
}

// The copy starts with the ids of the children copied; as each child is
// duplicated under it, the id change it reports moves them to the copies.
void* CKvwFactory::OnDuplicate(MSGP)
{
    auto* m = static_cast<const MSGS_EntDuplicate*>(MPPTR);
    if (!(m && m->insert) && !KvwRoomForIds(Document(), 1))
        return IM_RTN_NULL;
    IMObject* owner = m && m->parent ? m->parent : static_cast<IMObject*>(Msg(MSG_DbParent, nullptr));
    auto* copy = new CKvwFactory(Document(), owner);
    copy->m_displayId = m_displayId;
    copy->m_protoId = m_protoId;
    MSGS_EntFinishCopy finish{static_cast<uint8_t>(m && m->insert ? 1 : 0), copy};
    Msg(MSG_EntFinishCopy, &finish);
    copy->m_factory = m_factory;
    if (copy->m_tooltip && m_tooltip)
        copy->m_tooltip->StrSetStr(m_tooltip);
    return static_cast<IEntity*>(copy);
}

void* CKvwFactory::OnIdChanged(MSGP)
{
    MPARMPTR(const MSGS_EntIdChanged*, m);
    if (!m || m_making)
        return IM_RTN_NULL;
    if (m_displayId == m->oldId)
        m_displayId = m->newId;
    if (m_protoId == m->oldId)
        m_protoId = m->newId;
    return IM_RTN_NULL;
}

void* CKvwFactory::OnTooltip(MSGP)
{
    MPARMPTR(const MSGS_CtlTooltip*, m);
    if (!m || !m_tooltip || m_tooltip->StrLength() == 0)
        return IM_RTN_NULL;
    IMObject* docs = pgp[hDocMgr];
    auto* canvas = docs ? dynamic_cast<IControl*>(static_cast<IMObject*>(docs->Msg(MSG_DMgrGetCurCanvas, nullptr))) : nullptr;
    if (!canvas)
        return IM_RTN_NULL;
    return static_cast<IMObject*>(MakeTooltip(canvas, m->x + kTipDx, m->y + kTipDy, m_tooltip->StrText()));
}

void* CKvwFactory::OnEnumData(MSGP)
{
    return KvwEnumFields(this, MPPTR, u"Object_Factory",
        {{u"displayid", &m_displayId, MDT_ID}, {u"protoid", &m_protoId, MDT_ID}, {u"tooltip", &m_tooltip, MDT_STR},
         {u"factory", &m_factory, MDT_BOOL}});
}

// Either id stands in for a missing other; with neither the record names no
// child and the reader drops the factory.
void* CKvwFactory::OnReadRec(MSGP)
{
    ObjRef<IStr> tip(MakeStr());
    return KvwReadRecord(this, MPPTR, [this, &tip](CBlockReader& in, uint32_t version) {
        in.Get16();   // the body's version: one layout so far
        uint32_t display = in.Get32();
        uint32_t proto = in.Get32();
        const uint8_t flag = in.Get8() != 0 ? 1 : 0;
        if (!in.Ok() || !tip || !KvwReadRecStr(tip.Get(), in, version))
            return false;
        if (proto == 0)
            proto = display;
        if (display == 0)
            display = proto;
        if (display == 0)
            return false;
        m_displayId = display;
        m_protoId = proto;
        m_factory = flag;
        if (m_tooltip)
            m_tooltip->StrSetStr(tip.Get());
        return true;
    });
}

void* CKvwFactory::OnWriteRec(MSGP)
{
    auto* w = static_cast<const MSGS_DocWriteRec*>(MPPTR);
    const uint32_t version = w ? w->version : 0;
    return KvwWriteRecord(this, MPPTR, [this, version](CBlockWriter& out) {
        out.Put16(0);
        out.Put32(m_displayId);
        out.Put32(m_protoId);
        out.Put8(m_factory);
        KvwWriteRecStr(m_tooltip, out, version);
    });
}

void* CKvwFactory::OnRecSize(MSGP)
{
    return MRTNVAL(kBodyFixed + KvwRecStrSize(m_tooltip, MsgU32(MPPTR)));
}
