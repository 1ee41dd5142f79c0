#include "pages/CStylesPSPage.h"

#include <drawkit.h>

#include <new>

namespace {

constexpr uint32_t kTextContinue = 467;   // "Continue"
constexpr uint32_t kTextCopyOf = 476;     // "Copy of "

// The style menu's entries, in the order of its choices 1 to 4.
constexpr char16_t kStyleMenu[] = u"Copy style\0Edit Style\0Continue\0Delete Style\0";

enum : int32_t {
    kChoiceCopy = 1,
    kChoiceEdit = 2,
    kChoiceContinue = 3,
    kChoiceDelete = 4,
};

const char16_t* FrameworkText(uint32_t id)
{
    auto* rsc = GPObj<IRscMgr>(hRscMgr);
    const char16_t* text = rsc ? rsc->RscText(id) : nullptr;
    return text ? text : u"";
}

} // namespace

CStylesPSPage::CStylesPSPage(IDocFile* doc, IPSheetCtl* sheet, const StylePageDesc& desc)
    : IPSPage(sheet, 1), m_doc(doc), m_sheet(sheet), m_desc(desc)
{
    Msg(MSG_CtlSetColor4, m_sheet->Msg(MSG_CtlGetColor4, nullptr));
    CTRLLOC fill{int32_t(CTRLLOC_ALL), 0, 0, 0, 0, 0};
    Msg(MSG_CtlSetLoc, &fill);
    m_name = MSGS_PSPageName{this, 0, m_desc.title, 0};
    m_sheet->PSAddPage(&m_name);
    auto* rsc = GPObj<IRscMgr>(hRscMgr);
    auto* maker = GPObj<IMakeMgr>(hMakeMgr);
    const char16_t* text = rsc ? rsc->RscText(m_desc.layout) : nullptr;
    if (maker && text)
        maker->MakeMgrRunScript(this, text);
}

// The editors opened from the page report to it when they end: they are
// closed first, and what they report then is not acted on.
CStylesPSPage::~CStylesPSPage()
{
    m_closing = 1;
    MsgTo(pgp[hWinMgr], MSG_WinMgrCloseGroup, static_cast<IMObject*>(this));
}

void* CStylesPSPage::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DbOType: return MRTNVAL(DBOTYPE_PSPAGE);
    case MSG_PSPageGetTitle: return &m_name;
    case MSG_PSPageActivate: return OnActivate(MPPTR);
    case MSG_PSPageDeactivate: return IM_RTN_NOTHING;
    case MSG_BtnNotify: return OnButton(MPPTR);
    case MSG_GCtlItemPicked: return OnPicked(MPPTR);
    case MSG_GCtlChanged: return OnChanged();
    case MSG_GCtlItemMenu: return OnItemMenu(MPPTR);
    case MSG_CtlSelectorNotify: return OnMenuChoice(MPPTR);
    }
    const uint32_t cls = MSGID & MSGC_MASK;
    if (cls == MSGC_DBOBJ || cls == 0x4100)
        return MSGFWDBASE(IPSPage, MSGID);
    return IM_RTN_NULL;
}

// Showing the page counts as a change of the drawing, first time or not.
void* CStylesPSPage::OnActivate(MSGP)
{
    Msg(MSG_CtlSetDraw, MPPTR);
    if (m_firstActivation) {
        m_firstActivation = 0;
        IMObject* current = static_cast<IMObject*>(MsgTo(m_doc, m_desc.getCur));
        m_thumbs = static_cast<IMObject*>(Msg(MSG_DbFindChildId, MsgParm(m_desc.thumbsId)));
        if (m_thumbs) {
            m_thumbs->Msg(MSG_CtlSetNotify, this);
            PrepareThumbs(m_thumbs);
            MsgTo(m_doc, m_desc.enumMsg, static_cast<IMObject*>(this));
            m_thumbs->Msg(MSG_GCtlSetSel, current);
        }
        if (auto* button = static_cast<IMObject*>(Msg(MSG_DbFindChildId, MsgParm(m_desc.addButtonId))))
            button->Msg(MSG_CtlSetNotify, this);
    }
    MsgTo(m_doc, MSG_DocSetModified, nullptr);
    return IM_RTN_NOTHING;
}

void* CStylesPSPage::OnEnumItem(MSGP)
{
    MsgTo(m_thumbs, MSG_GCtlAddItem, MPPTR);
    return IM_RTN_NOTHING;
}

void CStylesPSPage::Refresh(IMObject* selection)
{
    if (!m_thumbs)
        return;
    m_thumbs->Msg(MSG_GCtlClear, nullptr);
    MsgTo(m_doc, m_desc.enumMsg, static_cast<IMObject*>(this));
    m_thumbs->Msg(MSG_GCtlSetSel, selection);
    m_thumbs->Msg(MSG_GCtlShowSel, nullptr);
    m_thumbs->Msg(MSG_CtlChanged, MsgParmBool(true));
}

uint32_t CStylesPSPage::StyleId(IMObject* style)
{
    return style ? MsgU32(style->Msg(MSG_DbId, nullptr)) : 0;
}

// The press opens the table's kind list, which then holds the mouse: the
// button is released by hand with the window manager's own packet.
void* CStylesPSPage::OnButton(MSGP)
{
    MPARMPTR(const MSGS_BtnNotify*, n);
    if (!n || n->id != m_desc.addButtonId || !n->down)
        return IM_RTN_NOTHING;
    IMObject* button = n->control;
    auto* pkt = static_cast<MOUSEPKT*>(MsgTo(pgp[hWinMgr], MSG_WinMgrGetMousePkt));
    AskNewKind(m_doc, pkt);
    if (pkt && button) {
        pkt->code = MC_LUP;
        button->Msg(MSG_CtlMouse, pkt);
    }
    return IM_RTN_NOTHING;
}

// A new style is made current and opened in its editor at once (the plain
// kinds have none).
void* CStylesPSPage::OnNewMade(MSGP)
{
    auto* style = static_cast<IMObject*>(MPPTR);
    if (!style)
        return IM_RTN_NOTHING;
    MsgTo(m_doc, m_desc.setCur, MsgParm(StyleId(style)));
    Refresh(style);
    style->Msg(MSG_GCtlSampleEdit, m_thumbs);
    return IM_RTN_NOTHING;
}

void* CStylesPSPage::OnPicked(MSGP)
{
    auto* style = static_cast<IMObject*>(MPPTR);
    if (!style || !m_thumbs)
        return IM_RTN_NOTHING;
    MsgTo(m_doc, m_desc.setCur, MsgParm(StyleId(style)));
    m_thumbs->Msg(MSG_GCtlSetSel, style);
    m_thumbs->Msg(MSG_CtlChanged, MsgParmBool(true));
    return IM_RTN_NOTHING;
}

void* CStylesPSPage::OnChanged()
{
    if (!m_closing)
        MsgTo(m_doc, MSG_DocRedraw, nullptr);
    return IM_RTN_NOTHING;
}

// The style is held while its menu is open: the table may let it go
// meanwhile.
void* CStylesPSPage::OnItemMenu(MSGP)
{
    MPARMPTR(const MSGS_GCtlItemMenu*, m);
    if (!m || !m->item || !m_thumbs)
        return IM_RTN_NOTHING;
    m->item->AddRef();
    m_menuStyle.Reset(m->item);
    const int32_t x = m->pkt ? m->pkt->x : 0;
    const int32_t y = m->pkt ? m->pkt->y : 0;
    // The popup holds itself open; the page keeps no reference.
    ObjRef<IControl> menu(MakePopupSelR(kMenuId, this, AsView<IControl>(m_thumbs), x, y, kStyleMenu,
                                        m_menuStyle.Get(), nullptr));
    if (!menu) {
        m_menuStyle.Reset();
        return IM_RTN_NOTHING;
    }
    menu->Msg(MSG_CtlSelSetText, const_cast<char16_t*>(FrameworkText(kTextContinue)));
    menu->Msg(MSG_CtlUpdate, nullptr);
    return IM_RTN_NOTHING;
}

void* CStylesPSPage::OnMenuChoice(MSGP)
{
    MPARMPTR(const MSGS_CtlSelectorNotify*, n);
    if (!n || n->id != kMenuId)
        return IM_RTN_NOTHING;
    ObjRef<IMObject> style(m_menuStyle.Detach());
    if (!style || n->value1 != style.Get())
        return IM_RTN_NOTHING;
    switch (n->index) {
    case kChoiceCopy: CopyStyle(style.Get()); break;
    case kChoiceEdit:
        style->Msg(MSG_GCtlSampleEdit, this);
        Refresh(nullptr);
        break;
    case kChoiceContinue: break;
    case kChoiceDelete: Refresh(DeleteStyle(style.Get())); break;
    default: Refresh(nullptr); break;
    }
    return IM_RTN_NOTHING;
}

// The copy joins the same table under "Copy of " and its old name; it is
// selected, not made current.
void CStylesPSPage::CopyStyle(IMObject* style)
{
    MSGS_EntDuplicate dup{0, nullptr};
    auto* copy = static_cast<IMObject*>(style->Msg(MSG_EntDuplicate, &dup));
    if (copy) {
        if (auto* name = static_cast<IStr*>(copy->Msg(MSG_EntItemName, nullptr))) {
            MSGS_StrInsert ins{FrameworkText(kTextCopyOf), 0, 0};
            name->Msg(MSG_StrInsert, &ins);
        }
    }
    Refresh(copy);
}

// A refused delete (protected, in use) is silent and keeps the style
// selected; a done one makes "Solid" current.
IMObject* CStylesPSPage::DeleteStyle(IMObject* style)
{
    if (MsgU32(style->Msg(m_desc.deleteMsg, nullptr)) != m_desc.deleteDone)
        return style;
    MsgTo(m_doc, m_desc.setCur, MsgTo(m_doc, m_desc.getSolidId));
    return static_cast<IMObject*>(MsgTo(m_doc, m_desc.getCur));
}
