// The drawing document's properties: the "Styles & Settings" sheet, the
// four property keywords of the menus, and the document's own metadata.
#include "document/CKvwFile.h"

#include "document/KvwDocPages.h"

namespace {

// The keywords, compared with the whole script text without regard to case;
// their positions in the list from 1.
constexpr char16_t kPropKeywords[] = u"INSTPROP;\0SESSIONPROP;\0DOCPROP;\0VIEWPROP;\0";
enum : uint32_t {
    KEYWORD_INSTPROP = 1,
    KEYWORD_SESSIONPROP = 2,
    KEYWORD_DOCPROP = 3,
    KEYWORD_VIEWPROP = 4,
};
// The app flag that marks the sibling product.
constexpr uint32_t kSiblingAppFlag = 5;

// The object's short field list, the object itself the dialog's owner.
void QuickEdit(IMObject* object)
{
    if (IEntity* entity = object ? AsView<IEntity>(object) : nullptr)
        MakeDlgEntQuickEdit(entity, object);
}

} // namespace

void* CKvwFile::OnProperties(MSGP)
{
    IDialog* dialog = MakeDlgDocProps(this, static_cast<const char16_t*>(MPPTR));
    auto* sheet = dialog ? static_cast<IPSheetCtl*>(static_cast<IMObject*>(dialog->Msg(MSG_DlgGetPSheet, nullptr)))
                         : nullptr;
    if (!sheet) {
        // A dialog whose window could not be built never ends itself.
        if (dialog && !dialog->Msg(MSG_DlgGetCtl, nullptr))
            dialog->Release();
        return IM_RTN_NOTHING;
    }
    auto* sys = GPObj<ISystem>(hSystem);
    bool sibling = sys && sys->SysTestAppFlags(kSiblingAppFlag);
    KvwAddDocPages(KvwDocPages(), this, sheet, sibling);
    sheet->PSShowFirstPage();
    return IM_RTN_NOTHING;
}

// A keyword opens its dialog; any other text but an empty one or one that
// begins with a carriage return is the script manager's.
void* CKvwFile::OnScriptText(MSGP)
{
    auto* text = static_cast<const char16_t*>(MPPTR);
    if (!text || text[0] == 0 || text[0] == u'\r')
        return IM_RTN_TRUE;
    uint32_t keyword = 0;
    if (IMObject* svc = pgp[hServices]) {
        MSGS_SvcFindStr find{kPropKeywords, text};
        keyword = MsgU32(svc->Msg(MSG_SvcFindStr, &find));
    }
    switch (keyword) {
    case KEYWORD_INSTPROP: QuickEdit(pgp[hInstallInfoMgr]); return IM_RTN_TRUE;
    case KEYWORD_SESSIONPROP: QuickEdit(pgp[hSessionMgr]); return IM_RTN_TRUE;
    case KEYWORD_DOCPROP: OnProperties(nullptr); return IM_RTN_TRUE;
    case KEYWORD_VIEWPROP: QuickEdit(pgp[hCmdEngine152]); return IM_RTN_TRUE;
    }
    if (IMObject* scripts = pgp[hScriptMgr])
        scripts->Msg(MSG_ScriptRunText, MPPTR);
    return IM_RTN_TRUE;
}

void* CKvwFile::OnEnumData(MSGP)
{
    MPARMPTR(MSGS_MDMEnumObjData*, m);
    if (!m || !m->metadata)
        return IM_RTN_NULL;
    MSGS_MDMDataItem name{m->parm, u"DocName", &m_name, MDT_STR, nullptr, nullptr, nullptr, MDF_READONLY};
    m->metadata->Msg(MSG_MDMDataItem, &name);
    MSGS_MDMDataItem views{m->parm, u"NrOpenViews", &m_viewCount, MDT_UINT32, nullptr, nullptr, nullptr, MDF_READONLY};
    m->metadata->Msg(MSG_MDMDataItem, &views);
    return IM_RTN_NULL;
}
