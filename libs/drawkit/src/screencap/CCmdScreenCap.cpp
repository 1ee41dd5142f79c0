/*
 * Two commands place a picture of the screen in the drawing as an image object. SCREENCAP opens
 * the capture popup at once; a second SCREENCAP while the popup is open only signals that popup.
 * SCREENCAPWH first reads a width and a height through integer requests, then opens the popup at
 * that size. A chosen image sets the session's default size, and two 3-D point requests follow:
 * the centre creates a temporary image object, and the edge, after the cursor has moved its right
 * side, adds it. Enter at the centre step copies the image instead.
 */
#include "screencap/CCmdScreenCap.h"

#include <string>

#include "cmd/CmdSend.h"
#include "screencap/ScreenCapStarts.h"

using cmdeng::Send;
using cmdeng::SendSlot;

namespace {

// The one capture popup of the process.
IControl* g_popup = nullptr;

// Used when the session holds no positive size.
constexpr int32_t kDefaultWidth = 500;
constexpr int32_t kDefaultHeight = 400;
// Line and fill colours of the right-side handle drawn in the edge step.
constexpr uint32_t kHandleLine = 0xFFEE0000;
constexpr uint32_t kHandleFill = 0xAFEE673B;
// Room for the two numbers, beyond the length of the resource text.
constexpr size_t kPromptChars = 256;

SESSIONDATA* WritableSession()
{
    return static_cast<SESSIONDATA*>(SendSlot(hSessionMgr, MSG_SessGetData));
}

// Wraps a start code as the IMObject* a start function returns.
IMObject* Status(uint32_t s) { return static_cast<IMObject*>(MRTNVAL(s)); }

}  // namespace

IMObject* StartCmdScreenCap()
{
    // While a popup is open, no second command starts.
    if (g_popup) {
        g_popup->Msg(MSG_CtlScreenCap, nullptr);
        return Status(CMDSTART_DONE);
    }
    IBkImage* screen = MakeScreenCapture();
    if (!screen)
        return Status(CMDSTART_UNSUPPORTED);
    return new CCmdScreenCap(screen, false);
}

IMObject* StartCmdScreenCapWH()
{
    IBkImage* screen = MakeScreenCapture();
    if (!screen)
        return Status(CMDSTART_UNSUPPORTED);
    auto* cmd = new CCmdScreenCap(screen, true);
    // The width answer arrives in OnCmdInt.
    CmdMgrRunCmd(u"$REQINT");
    return cmd;
}

void RegisterScreenCapCmds(IMObject* cmdMgr)
{
    static constexpr CmdRow kRows[] = {
        {1, u"SCREENCAP", &StartCmdScreenCap, false},
        {2, u"SCREENCAPWH", &StartCmdScreenCapWH, false},
    };
    static_assert(CmdRowsInOrder(kRows));
    RegisterCmdRows(cmdMgr, kRows, kCmdImmediate);
}

IControl* CCmdScreenCap::OpenPopup()
{
    return g_popup;
}

CCmdScreenCap::CCmdScreenCap(IBkImage* screen, bool fixedSize) : CCmd(CMDTYPE_TRANSPARENT), m_screen(screen)
{
    fCmdIdsOnly = 1;
    const SESSIONDATA* s = cmdeng::Session();
    // A session value is taken only when positive: a clipbdWidth of 0 gives 500.
    m_width = s && s->clipbdWidth > 0 ? s->clipbdWidth : kDefaultWidth;
    m_height = s && s->clipbdHeight > 0 ? s->clipbdHeight : kDefaultHeight;
    if (fixedSize) {
        // The popup waits until both sizes are read.
        m_state = ASK_WIDTH;
        return;
    }
    m_state = CENTRE;
    OpenPopupNow(false);
}

CCmdScreenCap::~CCmdScreenCap()
{
    // A popup still open reports to nobody once its command is gone.
    if (m_popupOpen && g_popup)
        g_popup->Msg(MSG_WinClose, nullptr);
    if (m_popupOpen)
        g_popup = nullptr;
}

void CCmdScreenCap::OpenPopupNow(bool fixed)
{
    m_popupOpen = 1;
    // The popup takes a reference of its own to the picture.
    IBkImage* screen = m_screen.Get();
    if (screen)
        screen->AddRef();
    // The picture's reference was added above, before the popup is made.
    m_popup.Reset(MakePopupScrnCap(SCRNWIN_IMAGE, this, true, screen));
    // g_popup mirrors this command's popup, so StartCmdScreenCap can reach it.
    g_popup = m_popup.Get();
    // With no popup, m_popupOpen returns to 0, so OnCmdRestore prompts instead of hiding the
    // prompt.
    if (!g_popup) {
        m_popupOpen = 0;
        return;
    }
    if (fixed) {
        int32_t size[2] = {m_width, m_height};
        // The popup is sent the size as a pair, width then height.
        g_popup->Msg(MSG_CtlScreenCapSize, size);
    }
}

void* CCmdScreenCap::OnOther(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_CtlScreenCapResult: return OnPopupResult(MPPTR);
    }
    return CCmd::OnOther(MSGID, MPPTR);
}

void* CCmdScreenCap::OnCmdRestore(VOIDP)
{
    if (m_popupOpen) {
        SendSlot(hCmdMgr, MSG_CmdMgrHidePrompt);
        return IM_RTN_NOTHING;
    }
    CmdMgrFocus();
    switch (m_state) {
    case ASK_WIDTH: {
        // The buffer holds the resource text plus kPromptChars, for the two numbers that "ii"
        // formats.
        std::u16string prompt(kPromptChars + std::char_traits<char16_t>::length(RscText(kRscCapWidth)), u'\0');
        SvcStFormat(prompt.data(), u"ii", RscText(kRscCapWidth), m_width, m_height);
        CmdMgrPrompt(prompt.c_str());
        break;
    }
    case ASK_HEIGHT: CmdMgrPrompt(RscText(kRscCapHeight)); break;
    case CENTRE: CmdMgrPrompt(RscText(kRscCapCentre)); break;
    case EDGE: CmdMgrPrompt(RscText(kRscCapEdge)); break;
    }
    CmdMgrUpdate();
    return IM_RTN_NOTHING;
}

void* CCmdScreenCap::OnCmdInt(MSGP)
{
    // A size of 0 or below, such as -5, runs $REQINT again without changing the state.
    const int32_t value = MsgI32(MPPTR);
    // A size below one pixel is asked for again.
    if (value < 1) {
        CmdMgrRunCmd(u"$REQINT");
        return IM_RTN_NOTHING;
    }
    if (m_state == ASK_WIDTH) {
        m_width = value;
        m_state = ASK_HEIGHT;
        CmdMgrRunCmd(u"$REQINT");
    } else if (m_state == ASK_HEIGHT) {
        m_height = value;
        m_state = CENTRE;
        OpenPopupNow(true);
    }
    return IM_RTN_NOTHING;
}

void* CCmdScreenCap::OnCmdBreak(VOIDP)
{
    // Enter at the centre with a chosen image passes the image to the window manager with
    // MSG_WinMgrCopyImage in place of placing it, then releases the command.
    if (m_state == CENTRE && m_chosen) {
        SendSlot(hWinMgr, MSG_WinMgrCopyImage, m_chosen.Get());
        Release();
    } else if (m_state == ASK_WIDTH) {
        m_state = CENTRE;
        OpenPopupNow(true);
    } else {
        Release();
    }
    return IM_RTN_NOTHING;
}

void* CCmdScreenCap::OnPopupResult(MSGP)
{
    MPARMPTR(const MSGS_CtlScreenCapResult*, m);
    // The popup has reported and is no longer this command's to close.
    m_popupOpen = 0;
    g_popup = nullptr;
    // The popup holds itself while it reports: the maker's reference goes
    // now, and with it the picture of the screen the popup kept.
    m_popup.Reset();
    // Any result other than an image with data ends the command.
    if (!m || m->result != SCRNWIN_IMAGE || !m->data) {
        Release();
        return IM_RTN_NOTHING;
    }
    m_chosen.Reset(static_cast<IImage*>(m->data));
    if (const IMGBITS* bits = m_chosen->ImgGetBits()) {
        if (SESSIONDATA* s = WritableSession()) {
            // The chosen image's size becomes the default for the next capture.
            s->clipbdWidth = int32_t(bits->width);
            s->clipbdHeight = int32_t(bits->height);
        }
    }
    m_state = CENTRE;
    // The point for the centre arrives in OnCmdGPoint3.
    CmdMgrRunCmd(u"$REQPT3");
    return IM_RTN_NOTHING;
}

void* CCmdScreenCap::OnCmdGPoint3(MSGP)
{
    MPARMPTR(const GPOINT3D*, pt);
    if (!pt)
        return IM_RTN_NOTHING;
    if (m_state == CENTRE) {
        PlaceAtCentre(*pt);
        return IM_RTN_NOTHING;
    }
    if (m_state == EDGE) {
        IMObject* ent = m_entity;
        // m_entity is cleared before the object is handed to NewEntityAdded, so the command no
        // longer refers to it.
        m_entity = nullptr;
        NewEntityAdded(reinterpret_cast<IEntity*>(ent), true);
        Release();
    }
    return IM_RTN_NOTHING;
}

void CCmdScreenCap::PlaceAtCentre(const GPOINT3D& pt)
{
    // Both points start at the centre; the edge step then moves them.
    m_origin = pt;
    m_rightSide = pt;
    MSGS_CmdDocInvalid check{pgp[hCsrDoc], OBJKIND_IMAGE, RscText(kRscCannotCreateEnt)};
    // A document that cannot take an image object stops here, and the state stays CENTRE.
    if (MsgBool(Msg(MSG_CmdDocInvalid, &check)))
        return;
    // The undo mark comes before the object is made.
    SendSlot(hDbMasterList, MSG_DbMLMarkUndo);
    MSGS_DocMakeEnt make{OBJKIND_IMAGE, nullptr};
    m_entity = static_cast<IMObject*>(SendSlot(hCmdDoc, MSG_DocMakeEnt, &make));
    if (!m_entity) {
        Msg(MSG_CmdError, const_cast<char16_t*>(RscText(kRscCannotCreateEnt)));
        return;
    }
    pgp[hCmdEnt] = m_entity;
    // The object stays temporary while it is placed.
    m_entity->Msg(MSG_DbSetTemp, MsgParm(1));
    // The object keeps the picture from here on.
    IImage* image = m_chosen.Detach();
    const uint8_t localCopy = 1;
    const char16_t* fileName = u"$screen.png";
    MSGS_MDMObjData fields[] = {
        {m_entity, u"image", image, MDT_OBJ},
        {m_entity, u"localcopy", const_cast<uint8_t*>(&localCopy), MDT_BOOL},
        {m_entity, u"filename", const_cast<char16_t*>(fileName), MDT_TEXT},
    };
    for (MSGS_MDMObjData& f : fields)
        SendSlot(hMetadata, MSG_MDMObjSetData, &f);
    if (image)
        image->Release();   // the object took its own reference
    SetEntityPoints();
    m_state = EDGE;
    CmdMgrRunCmd(u"$REQPT3");
}

void CCmdScreenCap::SetEntityPoints()
{
    MSGS_MDMObjData origin{m_entity, u"origin", &m_origin, MDT_PT3};
    MSGS_MDMObjData right{m_entity, u"rightside", &m_rightSide, MDT_PT3};
    SendSlot(hMetadata, MSG_MDMObjSetData, &origin);
    SendSlot(hMetadata, MSG_MDMObjSetData, &right);
    Send(m_entity, MSG_EntDataChanged);
}

void* CCmdScreenCap::OnCmdDrawCsr(const MSGS_CmdDrawCsr* m)
{
    if (!m || !m->engine || !m->point)
        return IM_RTN_NOTHING;
    if (m_state == CENTRE) {
        m->engine->Msg(MSG_GPXHCsr2, m->point);
        return IM_RTN_NOTHING;
    }
    if (m_state != EDGE || !m_entity)
        return IM_RTN_NOTHING;
    // m_shift is 0 while Shift is down, and then the origin moves along with the right side.
    m_shift = MsgBool(SendSlot(hWinMgr, MSG_WinMgrIsShiftDown)) ? 0 : 1;
    MSGS_DocDrawEnt draw{m_entity, 1};
    // When Shift changes, only the reference point is reset and the object redrawn, so the switch
    // does not move it.
    if (m_shift != m_shiftBefore) {
        m_shiftBefore = m_shift;
        m_last = *m->point;
        Send(m->view, MSG_DocDrawEnt, &draw);
        return IM_RTN_NOTHING;
    }
    // Last point (10,0,0) and cursor (12,3,0) give delta (2,3,0); with Shift up only the right
    // side's x grows by 2.
    m_delta[0] = m->point->x - m_last.x;
    m_delta[1] = m->point->y - m_last.y;
    m_delta[2] = m->point->z - m_last.z;
    m_last = *m->point;
    if (m_shift == 0) {
        m_origin.x += m_delta[0];
        m_origin.y += m_delta[1];
        m_origin.z += m_delta[2];
    }
    m_rightSide.x += m_delta[0];
    // The right side keeps the origin's y and z, so only its x moves away from the origin.
    m_rightSide.y = m_origin.y;
    m_rightSide.z = m_origin.z;
    SetEntityPoints();
    Send(m->view, MSG_DocDrawEnt, &draw);
    m->engine->GPSetLineColor(kHandleLine);
    m->engine->GPSetFillColor(kHandleFill);
    // The handle marks the right side's x and y.
    GPOINT2D handle{m_rightSide.x, m_rightSide.y};
    m->engine->Msg(MSG_GPDrawHandle, &handle);
    return IM_RTN_NOTHING;
}
