#include "docsvc/CXmlExporter.h"

#include "basekit/core/GPTable.h"
#include "basekit/core/ObjRef.h"
#include "basekit/metadata/IMetadata.h"
#include "basekit/services/Services.h"
#include "basekit/strings/IStr.h"
#include "basekit/tree/IDbEnumObj.h"
#include "basekit/tree/IDbObject.h"
#include "drawkit/docsvc/XmlExchange.h"
#include "drawkit/entity/IEntity.h"
#include "panekit/clipboard/IClipboard.h"
#include "panekit/dialogs/ColorDlgs.h"

namespace {

// Deeper levels are written at this indentation, so that a deep tree cannot
// make every line grow with it.
constexpr uint32_t kMaxIndent = 100;
constexpr uint32_t kIndentStep = 2;

// The keys the entity base class reports first; the id waits for the type.
constexpr char16_t kKeyId[] = u"entid";
constexpr char16_t kKeyType[] = u"enttype";

bool SameText(const char16_t* a, const char16_t* b)
{
    while (*a && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

} // namespace

uint32_t ExportXML(IEntity* entity, const char16_t* path)
{
    if (!entity)
        return 0;
    CXmlExporter exporter(entity, path);
    exporter.Run();
    return 0;
}

CXmlExporter::CXmlExporter(IEntity* entity, const char16_t* path)
    : m_entity(entity), m_path(MakeStr(path ? path : u"")), m_out(MakeStr()), m_heldId(MakeStr())
{
    if (pgp)
        m_mdm = GPObj<IMetadata>(hMetadata);
}

CXmlExporter::~CXmlExporter()
{
    for (IStr* s : {m_path, m_out, m_heldId})
        if (s)
            s->Release();
}

void* CXmlExporter::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_MDMFieldText: return OnFieldText(MPPTR);
    }
    return IM_RTN_IGNORED;
}

void CXmlExporter::Run()
{
    if (!m_path || !m_out || !m_heldId)
        return;
    m_out->StrAppend(u"<?xml version=\"1.0\"?>\r\n");
    m_out->StrAppend(u"<document docname = \"");
    const char16_t* name = nullptr;
    if (IMObject* doc = m_entity->EntGetDoc())
        name = static_cast<const char16_t*>(doc->Msg(MSG_DocGetName, nullptr));
    AppendEscaped(name ? name : u"");
    m_out->StrAppend(u"\">\r\n");
    m_indent = kIndentStep;
    WriteEntity(m_entity);
    m_out->StrAppend(u"\r\n</document>\r\n");

    if (m_path->StrLength() == 0) {
        if (IMObject* winMgr = pgp ? pgp[hWinMgr] : nullptr)
            winMgr->Msg(MSG_WinMgrCopyText, m_out);
        return;
    }
    MSGS_SvcWriteText write{m_path->StrText(), m_out};
    if (IMObject* services = pgp ? pgp[hServices] : nullptr)
        services->Msg(MSG_SvcWriteText, &write);
}

// One entity: its fields as the metadata reports them (the element opens at
// the type), its children, and the end of its element.
void CXmlExporter::WriteEntity(IMObject* entity)
{
    m_heldId->StrClear();
    m_opened = false;
    if (m_mdm)
        m_mdm->MDMObjSendText(entity, this);
    // An object that reported no type has no element to close; what it
    // reported stands at the level it was written at.
    const bool opened = m_opened;
    m_opened = false;
    if (MsgBool(entity->Msg(MSG_DbHasSL, nullptr)))
        WriteSublist(entity);
    if (!opened)
        return;
    Shallow();
    Indent();
    m_out->StrAppend(u"</entity>\r\n");
}

void CXmlExporter::WriteSublist(IMObject* entity)
{
    m_out->StrAppend(u"\r\n");
    Indent();
    m_out->StrAppend(u"<sublist>\r\n");
    Deepen();
    ObjRef<IDbEnumObj> children(static_cast<IDbEnumObj*>(entity->Msg(MSG_DbGetEnum, nullptr)));
    if (children)
        while (IDbObject* child = children->DbEnumNext())
            WriteEntity(child);
    Shallow();
    m_out->StrAppend(u"\r\n");
    Indent();
    m_out->StrAppend(u"</sublist>\r\n\r\n");
}

void* CXmlExporter::OnFieldText(MSGP)
{
    MPARMPTR(const MSGS_MDMFieldText*, field);
    // Markers carry neither a key nor a value: nothing to write or read back.
    if (!field || !field->key || !field->text)
        return IM_RTN_NOTHING;
    if (SameText(field->key, kKeyId)) {
        m_heldId->StrSet(field->text);
        return IM_RTN_NOTHING;
    }
    if (SameText(field->key, kKeyType)) {
        OpenEntity(field->text);
        return IM_RTN_NOTHING;
    }
    Indent();
    m_out->StrAppendChar(u'<');
    m_out->StrAppend(field->key);
    m_out->StrAppend(u"> \"");
    AppendEscaped(field->text);
    m_out->StrAppend(u"\" </");
    m_out->StrAppend(field->key);
    m_out->StrAppend(u">\r\n");
    return IM_RTN_NOTHING;
}

void CXmlExporter::OpenEntity(const char16_t* type)
{
    m_out->StrAppend(u"\r\n");
    Indent();
    m_out->StrAppend(u"<entity entid=\"");
    AppendEscaped(m_heldId->StrText());
    m_out->StrAppend(u"\" enttype=\"");
    AppendEscaped(type);
    m_out->StrAppend(u"\">\r\n");
    Deepen();
    m_opened = true;
}

void CXmlExporter::Indent()
{
    const uint32_t blanks = m_indent < kMaxIndent ? m_indent : kMaxIndent;
    for (uint32_t i = 0; i < blanks; ++i)
        m_out->StrAppendChar(u' ');
}

void CXmlExporter::Deepen()
{
    m_indent += kIndentStep;
}

void CXmlExporter::Shallow()
{
    m_indent = m_indent > kIndentStep ? m_indent - kIndentStep : 0;
}

void CXmlExporter::AppendEscaped(const char16_t* text)
{
    for (const char16_t* run = text;; ++text) {
        const char16_t* ref = nullptr;
        switch (*text) {
        case u'&': ref = u"&amp;"; break;
        case u'<': ref = u"&lt;"; break;
        case u'>': ref = u"&gt;"; break;
        case u'"': ref = u"&quot;"; break;
        case 0: break;
        default: continue;
        }
        if (text > run)
            m_out->StrAppendN(run, static_cast<uint32_t>(text - run));
        if (!ref)
            return;
        m_out->StrAppend(ref);
        run = text + 1;
    }
}
