#include "text/CCmdText2.h"

#include <new>

#include "base/KvwCmdsText.h"
#include "text/TextCmdSteps.h"

namespace {

constexpr uint32_t kText2Prompts[] = {
    47,   // the text
    87,   // its place
};

// The text's insertion point follows the cursor; TEXT2 starts its own
// requests, the row's request being the place.
//                              kind        points   request     undo mark                   texts         prompts
constexpr DrawCmdRow kText2Row{OBJKIND_TEXT2, MDT_PT2, u"$REQPT2", DrawCmdUndo::AtFirstObject, &KvwCmdsText, kText2Prompts};

constexpr const char16_t* kText2OriginKey = u"origin";
constexpr uint32_t kText2EnterKey = 13;
// A quarter turn, clockwise: "down" from the text's base line.
constexpr double kText2QuarterTurn = 1.570796327;

GPOINT2D Text2Flat(const GPOINT3D& p)
{
    return {p.x, p.y};
}

}  // namespace

GPOINT2D& KvwLastTextPoint()
{
    static GPOINT2D last{0.0, 0.0};
    return last;
}

// A new command forgets the checked document: it is named again here.
CCmdText2::CCmdText2(IMObject* doc) : CDrawCmd(kText2Row)
{
    hDoc = doc;
    pgp[hCmdDoc] = doc;
}

bool CCmdText2::Start()
{
    DrawCmdMarkUndo();
    IMObject* text = MakeNext();
    if (!text)
        return false;   // the command has ended
    // The text is made: as before LINE's first point, no document is named
    // for the requests, whose press would otherwise end the placing when
    // the pointer is over another window (the prompt box among them).
    pgp[hCmdDoc] = nullptr;
    text->Msg(MSG_EntDataChanged, nullptr);
    TextCmdGetField(text, u"text", &m_text, MDT_STR);
    DrawCmdRequest(u"$REQTEXT", false);
    return true;
}

void CCmdText2::SetOrigin(const GPOINT2D& p)
{
    if (IMObject* text = Made())
        DrawCmdSetField(text, kText2OriginKey, &p, MDT_PT2);
}

// The text itself is the cursor: no cross-hair.
void* CCmdText2::OnCmdDrawCsr(const MSGS_CmdDrawCsr* m)
{
    if (!m || !m->point || !Made())
        return IM_RTN_NOTHING;
    SetOrigin(Text2Flat(*m->point));
    DrawCmdDrawNow(m->view, Made());
    return IM_RTN_NOTHING;
}

// Every character typed shows at once under the cursor.
void* CCmdText2::OnCmdLineChanged(MSGP)
{
    auto* line = static_cast<const char16_t*>(MPPTR);
    if (m_text)
        m_text->StrSet(line ? line : u"");
    if (const GPOINT3D* at = TextCmdCursor())
        SetOrigin(Text2Flat(*at));
    Msg(MSG_CmdRestoreCsr, nullptr);
    return IM_RTN_NOTHING;
}

void* CCmdText2::OnCmdMouse(MSGP)
{
    MPARMPTR(MOUSEPKT*, pkt);
    if (!pkt || !pgp[hOverGDraw] || MBDynPan(pkt))
        return IM_RTN_NOTHING;
    if (pkt->code == MC_LDOWN) {
        // At the text prompt a click acts as Enter on the command line. At
        // the place the click is the point request's own: as Enter it would
        // put the text below the last one instead of where it was clicked.
        if (state == 0) {
            if (IMObject* mgr = pgp[hCmdMgr])
                mgr->Msg(MSG_CtlKey, MsgParm(kText2EnterKey));
        }
        return IM_RTN_NOTHING;
    }
    IMObject* csrDoc = pgp[hCsrDoc];
    auto* at = reinterpret_cast<GPOINT3D*>(pgp[pCsrPt]);
    if (pkt->code != MC_MOVE || !csrDoc || csrDoc != pgp[hCurDoc])
        return IM_RTN_NOTHING;
    if (state == 1 && at) {
        const GPOINT2D shown = Text2Flat(*at);
        MSGS_CmdMgrShowPt2 show{csrDoc, &shown};
        if (IMObject* mgr = pgp[hCmdMgr])
            mgr->Msg(MSG_CmdMgrShowPt2, &show);
    }
    MSGS_DocDrawCursor draw{this, at};
    csrDoc->Msg(MSG_DocDrawCursor, &draw);
    return IM_RTN_NOTHING;
}

void* CCmdText2::OnCmdText(MSGP)
{
    auto* typed = static_cast<const char16_t*>(MPPTR);
    if (const GPOINT3D* at = TextCmdCursor())
        SetOrigin(Text2Flat(*at));
    if (m_text)
        m_text->StrSet(typed ? typed : u"");
    m_text = nullptr;
    state = 1;
    DrawCmdRequest(u"$REQPT2", false);
    return IM_RTN_NOTHING;
}

// The text stands where the cursor is when the place is given; the
// request's own point is not read.
void CCmdText2::OnPoint(const GPOINT2D& given)
{
    const GPOINT3D* at = TextCmdCursor();
    Place(at ? Text2Flat(*at) : given);
}

void CCmdText2::Place(const GPOINT2D& p)
{
    KvwLastTextPoint() = p;
    SetOrigin(p);
    HandOver();
    Release();
}

// An empty Enter at the place puts the text one text height below the last
// one, relative to the text's direction. At the text prompt it aborts.
void* CCmdText2::OnCmdBreak(void*)
{
    if (state != 1 || !Made()) {
        Msg(MSG_CmdAbort, nullptr);
        return IM_RTN_NOTHING;
    }
    TXSTYLE style{};
    TextCmdGetField(Made(), u"txstyle", &style, MDT_TEXTSTYLE);
    const GPOINT2D last = KvwLastTextPoint();
    GPOINT2D below{};
    PConv2(&last, style.bearing - kText2QuarterTurn, style.height, &below);
    Place(below);
    return IM_RTN_NOTHING;
}

IMObject* StartCmdText2()
{
    if (TextCmdRefusesAtStart(OBJKIND_TEXT2))
        return TextCmdStatus(CMDSTART_INVALIDDOC);
    auto* cmd = new (std::nothrow) CCmdText2(pgp[hCmdDoc]);
    if (!cmd)
        return nullptr;
    if (!cmd->Start())
        return TextCmdStatus(CMDSTART_DONE);
    return cmd;
}
