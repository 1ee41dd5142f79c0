/*
 * Builds a multi-line text in a box on the drawing rung. The row gives the kind, the point
 * request, the undo timing and the prompts, and state runs 0 (first corner), 1 (opposite corner),
 * 2 (typing). Start marks undo and makes the text at once. OnPoint fixes the anchor, then the box;
 * it makes the text permanent with an id and turns to typing, where OnCmdKey feeds each key into
 * the text's own string. Finish hands the text over and ends the command.
 */
#include "text/CCmdMText.h"

#include <new>

#include <drawkit/cmd/CmdStarts.h>
#include <basekit/protocol/ObjKinds.h>

#include "base/KvwCmdsText.h"
#include "text/TextCmdSteps.h"

namespace {

constexpr uint32_t kMTextPrompts[] = {
    17,   // the first corner
    18,   // the opposite corner
    48,   // typing
};

//                              kind        points   request     undo mark                   texts         prompts
constexpr DrawCmdRow kMTextRow{OBJKIND_MTEXT, MDT_PT2, u"$REQPT2", DrawCmdUndo::AtFirstObject, &KvwCmdsText, kMTextPrompts};

// The state in which keys go into the text instead of points going to the box.
constexpr int32_t kMTextTyping = 2;
constexpr uint32_t kMTextEnterKey = 13;
constexpr uint32_t kMTextLineFeed = 10;
constexpr uint32_t kMTextEscKey = 27;

}  // namespace

CCmdMText::CCmdMText(IMObject* doc) : CDrawCmd(kMTextRow)
{
    hDoc = doc;
    pgp[hCmdDoc] = doc;
}

CCmdMText::~CCmdMText()
{
    // However the command ends, the text script is closed with false and the cursor erased.
    TextCmdScriptDone(false);
    EraseCursor();
}

bool CCmdMText::Start()
{
    DrawCmdMarkUndo();
    IMObject* text = MakeNext();
    if (!text)
        return false;   // the command has ended
    // Made: no document is named for the requests, as for TEXT2.
    pgp[hCmdDoc] = nullptr;
    // m_text points at the text's own string; keys change it in place, and it is not released
    // here.
    TextCmdGetField(text, u"text", &m_text, MDT_STR);
    Ask(false);
    return true;
}

void CCmdMText::EraseCursor()
{
    if (hDoc)
        hDoc->Msg(MSG_DocEraseCursor, MsgParm(1));
}

void* CCmdMText::OnCmdRestore(VOIDP)
{
    CDrawCmd::OnCmdRestore(nullptr);
    // While typing, the drag frame is turned on again after each restore.
    if (state == kMTextTyping) {
        if (IMObject* text = Made())
            text->Msg(MSG_DbDragFrameOn, nullptr);
    }
    return IM_RTN_NOTHING;
}

// Left and right, top and bottom, whichever corner came first.
void CCmdMText::Box(const GPOINT2D& p)
{
    const GPOINT2D& a = m_anchor;
    // Example: anchor (2, 5) and p (0, 8) make neither flag true, so left top is (0, 8), right
    // bottom (2, 5) and size (2, 3); height is top minus bottom, with y growing upward.
    const bool leftFirst = a.x <= p.x;
    const bool topFirst = p.y <= a.y;
    m_leftTop = {leftFirst ? a.x : p.x, topFirst ? a.y : p.y};
    m_rightBottom = {leftFirst ? p.x : a.x, topFirst ? p.y : a.y};
    m_size = {m_rightBottom.x - m_leftTop.x, m_leftTop.y - m_rightBottom.y};
    IMObject* text = Made();
    if (!text)
        return;
    DrawCmdSetField(text, u"origin", &m_leftTop, MDT_PT2);
    DrawCmdSetField(text, u"size", &m_size, MDT_SIZE2);
    text->Msg(MSG_EntDataChanged, nullptr);
}

void* CCmdMText::OnCmdDrawCsr(const MSGS_CmdDrawCsr* m)
{
    if (!m || !m->point)
        return IM_RTN_NOTHING;
    if (state == 0) {
        if (m->engine)
            m->engine->Msg(MSG_GPXHCsr2, m->point);
        return IM_RTN_NOTHING;
    }
    // While the opposite corner is asked, the box follows the cursor before the text is drawn.
    if (state == 1)
        Box({m->point->x, m->point->y});
    if (IMObject* text = Made(); text && m->view) {
        MSGS_DocDrawEnt draw{text, 0};
        m->view->Msg(MSG_DocDrawEnt, &draw);
    }
    return IM_RTN_NOTHING;
}

void CCmdMText::OnPoint(const GPOINT2D& p)
{
    IMObject* text = Made();
    // A point with no text, or one that comes while typing, ends the command.
    if (!text || state >= kMTextTyping) {
        Msg(MSG_CmdAbort, nullptr);
        return;
    }
    EraseCursor();
    if (state == 0) {
        m_leftTop = m_rightBottom = m_anchor = p;
        DrawCmdSetField(text, u"origin", &p, MDT_PT2);
        text->Msg(MSG_EntDataChanged, nullptr);
        text->Msg(MSG_DbDragFrameOn, nullptr);
        state = 1;
        Ask(false);
        return;
    }
    // The box is set: the text is a drawing object from now on, and the
    // command itself takes the keys.
    Box(p);
    // From here it is a drawing object with an id, no longer a temporary one.
    text->Msg(MSG_DbSetTemp, MsgParm(0));
    if (hDoc)
        hDoc->Msg(MSG_DocAssignId, text);
    state = kMTextTyping;
    OnCmdRestore(nullptr);
    TextCmdScriptDone(true);
    Msg(MSG_CmdRestoreCsr, nullptr);
}

void CCmdMText::Finish()
{
    if (Made())
        HandOver();
    Release();
}

// Every key is the command's. Esc ends the text as typed, as Shift+Enter
// does: handed to the text it would replace what was typed.
void* CCmdMText::OnCmdKey(MSGP)
{
    uint32_t key = MsgU32(MPPTR);
    EraseCursor();
    const bool shift = pgp[hWinMgr] && MsgBool(pgp[hWinMgr]->Msg(MSG_WinMgrIsShiftDown, nullptr));
    // Shift is read from the window manager on each key.
    if ((key == kMTextEnterKey && shift) || key == kMTextEscKey) {
        Finish();
        return IM_RTN_TRUE;
    }
    if (key == kMTextEnterKey)
        key = kMTextLineFeed;
    if (m_text) {
        m_text->StrKey(static_cast<char16_t>(key));
        if (IMObject* text = Made())
            DrawCmdSetField(text, u"text", &m_text, MDT_STR);
    }
    Msg(MSG_CmdRestoreCsr, nullptr);
    OnCmdRestore(nullptr);
    // Every key reports true, the ending keys included.
    return IM_RTN_TRUE;
}

void* CCmdMText::OnCmdMouse(MSGP)
{
    MPARMPTR(MOUSEPKT*, pkt);
    // Presses away from the drawing, or ones used for dynamic panning, are left alone.
    if (!pkt || !pgp[hOverGDraw] || MBDynPan(pkt))
        return IM_RTN_NOTHING;
    if (pkt->code == MC_RDOWN) {
        Finish();
        return IM_RTN_NOTHING;
    }
    // The text being typed moves with the press.
    if (pkt->code == MC_LDOWN && state == kMTextTyping) {
        if (IMObject* text = Made())
            StartCmdDrag1New(EntityOf(text), pkt);
    }
    return IM_RTN_NOTHING;
}

void* CCmdMText::OnCmdAllowRClick(void*)
{
    // Lets the right press reach OnCmdMouse, where it finishes the text.
    return IM_RTN_TRUE;
}

void* CCmdMText::OnCmdBreak(void*)
{
    Finish();
    return IM_RTN_NOTHING;
}

IMObject* StartCmdMText()
{
    IMObject* doc = CanvasDocument();
    // A missing canvas document, or one that cannot hold this text kind, refuses the start.
    if (!doc || !MsgBool(doc->Msg(MSG_DocHasEntKind, MsgParm(OBJKIND_MTEXT))))
        return TextCmdStatus(CMDSTART_INVALIDDOC);
    auto* cmd = new (std::nothrow) CCmdMText(doc);
    if (!cmd)
        return nullptr;
    // Start returns false when MakeNext failed, and the command has then already ended.
    if (!cmd->Start())
        return TextCmdStatus(CMDSTART_DONE);
    return cmd;
}
