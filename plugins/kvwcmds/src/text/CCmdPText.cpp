/*
 * Makes a paragraph text on the drawing rung in two ways. PTEXT takes two corners: the paragraph
 * is made at the first, boxed between the two at the second and handed over. PTEXTWH asks for a
 * width and a height as distances and then makes the paragraph outlined with autosize off. It
 * hides the prompt box and has the user place the paragraph by its origin while a dimmed preview
 * follows the cursor. Finish hands over, runs the new-object edit step and ends the command;
 * OnAbort drops the paragraph and brings the prompt box back.
 */
#include "text/CCmdPText.h"

#include <algorithm>
#include <new>

#include "base/KvwCmdsText.h"
#include "pattern/NewEntitySteps.h"
#include "text/TextCmdSteps.h"

namespace {

// PTEXT runs states 0 and 1, PTEXTWH 2, 3 and 4.
enum : int32_t {
    kFirstCorner = 0,
    kOppositeCorner = 1,
    kWidth = 2,
    kHeight = 3,
    kPlace = 4,
};

constexpr uint32_t kPTextPrompts[] = {
    17,   // the first corner
    18,   // the opposite corner
    52,   // the width
    53,   // the height
    14,   // the place
};

//                              kind        points   request     undo mark                   texts         prompts
constexpr DrawCmdRow kPTextRow{OBJKIND_PTEXT, MDT_PT2, u"$REQPT2", DrawCmdUndo::AtFirstObject, &KvwCmdsText, kPTextPrompts};

void PTextToCmdMgr(uint32_t msg)
{
    if (IMObject* mgr = pgp[hCmdMgr])
        mgr->Msg(msg, nullptr);
}

}  // namespace

CCmdPText::CCmdPText(bool bySize) : CDrawCmd(kPTextRow)
{
    state = bySize ? kWidth : kFirstCorner;
}

CCmdPText::~CCmdPText()
{
    TextCmdScriptDone(false);
}

void CCmdPText::Start()
{
    if (state == kWidth) {
        // The row's request is for points, so the width is asked for here as a distance instead of
        // through Ask.
        DrawCmdRequest(u"$REQDIST", false);
        OnCmdRestore(nullptr);
        return;
    }
    Ask(false);
}

void CCmdPText::SetOrigin(const GPOINT2D& p)
{
    IMObject* para = Made();
    if (!para)
        return;
    DrawCmdSetField(para, u"origin", &p, MDT_PT2);
    para->Msg(MSG_EntDataChanged, nullptr);
}

void CCmdPText::Box(const GPOINT2D& p)
{
    IMObject* para = Made();
    if (!para)
        return;
    // Corners in either order: corner (5, 1) and p (1, 4) give left top (1, 4) and size (4, 3).
    const GPOINT2D leftTop{std::min(m_corner.x, p.x), std::max(m_corner.y, p.y)};
    m_size = {std::max(m_corner.x, p.x) - leftTop.x, leftTop.y - std::min(m_corner.y, p.y)};
    DrawCmdSetField(para, u"origin", &leftTop, MDT_PT2);
    DrawCmdSetField(para, u"size", &m_size, MDT_SIZE2);
    para->Msg(MSG_EntDataChanged, nullptr);
}

void* CCmdPText::OnCmdDrawCsr(const MSGS_CmdDrawCsr* m)
{
    if (!m || !m->point)
        return IM_RTN_NOTHING;
    const GPOINT2D at{m->point->x, m->point->y};
    IMObject* para = Made();
    switch (state) {
    case kFirstCorner:
        if (m->engine)
            m->engine->Msg(MSG_GPXHCsr2, m->point);
        break;
    case kOppositeCorner:
        Box(at);
        // The box follows the cursor, and the paragraph is drawn at once.
        DrawCmdDrawNow(m->view, para);
        break;
    case kPlace: {
        // The paragraph is previewed in dimmed colours.
        SetOrigin(at);
        IMObject* palette = pgp[hPaletteMgr];
        if (palette)
            palette->Msg(MSG_PalDimOn, nullptr);
        DrawCmdDrawNow(m->view, para);
        // Dimming is turned off again right after this one draw.
        if (palette)
            palette->Msg(MSG_PalDimOff, nullptr);
        break;
    }
    default: break;
    }
    return IM_RTN_NOTHING;
}

void CCmdPText::Finish()
{
    IMObject* para = Made();
    // The paragraph is read before the hand-over and given to the post-edit step after it.
    HandOver();
    NewEntityPostEdit(para);
    Release();
}

void CCmdPText::OnPoint(const GPOINT2D& p)
{
    switch (state) {
    case kFirstCorner: {
        // PTEXT makes the paragraph only at the first corner, so before it the cursor shows only a
        // crosshair.
        IMObject* para = MakeFirst();
        if (!para)
            return;   // the command has ended
        m_corner = p;
        SetOrigin(p);
        para->Msg(MSG_DbDragFrameOn, nullptr);
        state = kOppositeCorner;
        Ask(false);
        return;
    }
    case kOppositeCorner:
        Box(p);
        Finish();
        return;
    case kPlace:
        SetOrigin(p);
        Finish();
        return;
    default:
        // A point where a distance is asked.
        Msg(MSG_CmdAbort, nullptr);
        return;
    }
}

void* CCmdPText::OnCmdDist(MSGP)
{
    MPARMPTR(const double*, d);
    if (!d)
        return IM_RTN_NOTHING;
    if (state == kWidth) {
        // The width is kept, and a second distance is asked for the height.
        m_size.cx = *d;
        DrawCmdRequest(u"$REQDIST", false);
        state = kHeight;
        OnCmdRestore(nullptr);
        return IM_RTN_NOTHING;
    }
    if (state != kHeight)
        return IM_RTN_NOTHING;
    m_size.cy = *d;
    // PTEXTWH makes its paragraph only now, when the size is known.
    IMObject* para = MakeFirst();
    if (!para)
        return IM_RTN_NOTHING;   // the command has ended
    DrawCmdSetField(para, u"size", &m_size, MDT_SIZE2);
    const uint8_t outline = 1;
    DrawCmdSetField(para, u"outline", &outline, MDT_BOOL);
    para->Msg(MSG_EntDataChanged, nullptr);
    const uint8_t autosize = 0;
    DrawCmdSetField(para, u"autosize", &autosize, MDT_BOOL);
    // The prompt box stays hidden while the paragraph is placed.
    PTextToCmdMgr(MSG_CmdMgrPromptOff);
    DrawCmdRequest(u"$REQPT2", false);
    state = kPlace;
    OnCmdRestore(nullptr);
    return IM_RTN_NOTHING;
}

// The paragraph under construction goes with the command, and the prompt
// box comes back.
void* CCmdPText::OnAbort(void*)
{
    if (IMObject* para = Made()) {
        Forget();
        // The command slot is cleared only while it still holds this paragraph.
        if (pgp[hCmdEnt] == para)
            pgp[hCmdEnt] = nullptr;
        // The command releases the paragraph itself, and the document is redrawn to remove its
        // preview.
        para->Release();
        if (IMObject* doc = pgp[hCmdDoc])
            doc->Msg(MSG_DocRedraw, nullptr);
    }
    // Turned back on whether or not a paragraph was made, matching the hiding in OnCmdDist.
    PTextToCmdMgr(MSG_CmdMgrPromptOn);
    Release();
    return IM_RTN_NOTHING;
}

IMObject* StartCmdPText()
{
    // PTEXT starts at the first corner; a failed allocation returns null.
    auto* cmd = new (std::nothrow) CCmdPText(false);
    if (!cmd)
        return nullptr;
    cmd->Start();
    return cmd;
}

IMObject* StartCmdPTextWH()
{
    auto* cmd = new (std::nothrow) CCmdPText(true);
    if (!cmd)
        return nullptr;
    cmd->Start();
    return cmd;
}
