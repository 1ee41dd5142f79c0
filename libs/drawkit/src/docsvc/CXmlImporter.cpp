#include "docsvc/CXmlImporter.h"

#include "basekit/core/GPTable.h"
#include "basekit/core/ObjRef.h"
#include "basekit/index/IIndex.h"
#include "basekit/metadata/IMetadata.h"
#include "basekit/services/Services.h"
#include "basekit/strings/IStr.h"
#include "basekit/tree/CDbObject.h"
#include "basekit/tree/IDbObject.h"
#include "core/SlotOrNull.h"
#include "drawkit/attributes/EventTrust.h"
#include "drawkit/docsvc/XmlExchange.h"
#include "drawkit/docsvc/XmlParser.h"
#include "drawkit/entity/IEntity.h"
#include "panekit/clipboard/IClipboard.h"
#include "panekit/docs/IDocMgr.h"

namespace {

// Lists matched whole and without regard to case, in the order of the
// Element and Attribute enumerations.
constexpr char16_t kElements[] = u"document\0entity\0sublist\0";
constexpr char16_t kAttributes[] = u"enttype\0entid\0";

} // namespace

uint32_t ImportXML(IEntity* entity, const char16_t* path)
{
    CXmlImporter importer(entity, path);
    return importer.Run();
}

CXmlImporter::CXmlImporter(IEntity* entity, const char16_t* path) : m_entity(entity), m_path(path)
{
    if (!pgp)
        return;
    m_mdm = GPObj<IMetadata>(hMetadata);
    m_doc = entity ? entity->EntGetDoc() : nullptr;
    if (!m_doc)
        m_doc = pgp[hCsrDoc];
}

void* CXmlImporter::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_XmlElemStart: return OnElemStart(MPPTR);
    case MSG_XmlElemEnd: return OnElemEnd(MPPTR);
    case MSG_XmlAttr: return OnAttr(MPPTR);
    case MSG_XmlText: return OnText(MPPTR);
    }
    return IM_RTN_IGNORED;
}

uint32_t CXmlImporter::Run()
{
    ObjRef<IStr> text(ReadText());
    // A text that could not be read parses as no text at all (15).
    const XMLERROR result = ParseXML(this, text.Get(), nullptr);
    if (result == XMLERR_NONE)
        MsgTo(m_doc, MSG_DocRedraw);
    return result;
}

IStr* CXmlImporter::ReadText()
{
    if (!m_path || !*m_path)
        return static_cast<IStr*>(MsgTo(SlotOrNull(hWinMgr), MSG_WinMgrPasteText));
    return static_cast<IStr*>(MsgTo(SlotOrNull(hServices), MSG_SvcReadText, const_cast<char16_t*>(m_path)));
}

uint32_t CXmlImporter::Find(const char16_t* list, const char16_t* name)
{
    MSGS_SvcFindStr find{list, name};
    return MsgU32(MsgTo(SlotOrNull(hServices), MSG_SvcFindStr, &find));
}

void* CXmlImporter::OnElemStart(MSGP)
{
    MPARMPTR(const char16_t*, name);
    if (!name)
        return IM_RTN_NOTHING;
    m_kind = static_cast<Element>(Find(kElements, name));
    switch (m_kind) {
    case EL_DOCUMENT:
    case EL_ENTITY:
        m_id = 0;
        m_current = nullptr;
        break;
    case EL_SUBLIST: ++m_depth; break;
    case EL_OTHER: m_key = name; break;
    }
    return IM_RTN_NOTHING;
}

void* CXmlImporter::OnElemEnd(MSGP)
{
    MPARMPTR(const char16_t*, name);
    if (!name)
        return IM_RTN_NOTHING;
    switch (Find(kElements, name)) {
    case EL_DOCUMENT:
    case EL_ENTITY: MsgTo(m_current, MSG_EntDataChanged); break;
    case EL_SUBLIST:
        if (m_depth)
            --m_depth;
        break;
    }
    return IM_RTN_NOTHING;
}

void* CXmlImporter::OnAttr(MSGP)
{
    MPARMPTR(const MSGS_XmlAttr*, attr);
    if (!attr || !attr->name || !attr->value)
        return IM_RTN_NOTHING;
    switch (Find(kAttributes, attr->name)) {
    case AT_ID: SelectEntity(attr->value); break;
    case AT_TYPE: break;   // the type is not compared: the id decides
    default: SetField(attr->name, attr->value); break;
    }
    return IM_RTN_NOTHING;
}

void* CXmlImporter::OnText(MSGP)
{
    MPARMPTR(const char16_t*, value);
    if (value)
        SetField(m_key.c_str(), value);
    return IM_RTN_NOTHING;
}

// The document's object of the id becomes current; an id the document does
// not hold, or one that does not read as a number, leaves none current, so
// that the fields that follow are skipped.
void CXmlImporter::SelectEntity(const char16_t* idText)
{
    m_current = nullptr;
    m_id = 0;
    const char16_t* cursor = idText;
    int32_t id = 0;
    char16_t end = 0;
    MSGS_SvcParseInt parse{&cursor, &id, &end};
    if (!MsgBool(MsgTo(SlotOrNull(hServices), MSG_SvcParseInt, &parse)))
        return;
    m_id = static_cast<uint32_t>(id);
    m_current = static_cast<IMObject*>(MsgTo(m_doc, MSG_IndexGet, MsgParm(m_id)));
}

void CXmlImporter::SetField(const char16_t* key, const char16_t* text)
{
    if (!m_current || !m_mdm || !*key)
        return;
    m_mdm->MDMObjSetText(m_current, key, text);
    DistrustEvents();
}

// Marks the current entity's events as from outside, after every field set
// (an event that was written to may count itself as edited here), and
// withdraws the document's allowance once per import.
void CXmlImporter::DistrustEvents()
{
    if (!m_withdrawn) {
        m_withdrawn = true;
        MsgTo(m_doc, MSG_DocAllowEvents, MsgParm(0));
    }
    for (IMObject* event = nullptr;;) {
        MSGS_DbFindAtr find{ATRTYPE_EVENT, AsView<IDbObject>(event)};
        event = static_cast<IMObject*>(m_current->Msg(MSG_DbFindAtr, &find));
        if (!event)
            return;
        event->Msg(MSG_AtrSetTrusted, MsgParm(0));
    }
}
