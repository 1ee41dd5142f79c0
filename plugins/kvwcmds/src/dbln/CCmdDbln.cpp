#include "dbln/CCmdDbln.h"

#include "base/KvwCmdsText.h"
#include "line/LineCmds.h"

// Named: the plug-in's sources compile eight to a unit.
namespace dbln {

constexpr uint32_t kDblnPrompts[] = {
    71,   // the width, the remembered one offered
    1,    // the first point
    2,    // a next point
    2,
};

// The first request is the width; the points are asked by the command.
//                              kind        points   request      undo mark             texts         prompts
constexpr DrawCmdRow kDblnRow{OBJKIND_LINE2, MDT_PT2, u"$REQDIST", DrawCmdUndo::AtStart, &KvwCmdsText, kDblnPrompts};

// The width the last run was given, halved; kept for the life of the process.
double g_rememberedHalfWidth = 0.1;

// The quarter turn to the left of a segment, as the offsets take it.
constexpr double kQuarterTurn = 1.570796327;

double NormalOf(const GPOINT2D& a, const GPOINT2D& b)
{
    return ANorm(Ang2Pts(&a, &b) + kQuarterTurn);
}

GPOINT2D Moved(const GPOINT2D& x, double normal, double by)
{
    GPOINT2D out{};
    PConv2(x.x, x.y, normal, by, &out);
    return out;
}

void SetEnd(IMObject* line, const char16_t* key, const GPOINT2D& p)
{
    if (line)
        DrawCmdSetField(line, key, &p, MDT_PT2);
}

// An empty Enter typed (or entered by a script) rather than Esc.
bool DblnLineEntered()
{
    return MsgU32(MsgTo(pgp[hCmdMgr], MSG_CmdMgrLineSource)) != 0;
}

bool ShuttingDown()
{
    return !pgp[hXPMgr] || MsgBool(MsgTo(pgp[hSystem], MSG_SysIsShuttingDown));
}

}  // namespace dbln

CCmdDbln::CCmdDbln() : CDrawCmd(dbln::kDblnRow) {}

double CCmdDbln::RememberedHalfWidth()
{
    return dbln::g_rememberedHalfWidth;
}

// However the command ends, a double line with a fixed segment is finished:
// the last segment gets its square end and is handed over. The segment that
// followed the cursor goes. While the program shuts down nothing is handed
// over: the lines go with their drawing.
CCmdDbln::~CCmdDbln()
{
    if (dbln::ShuttingDown())
        return;
    for (Line l : {kCurLeft, kCurRight})
        if (m_lines[l]) {
            m_lines[l]->Release();
            m_lines[l] = nullptr;
        }
    if (state < 3) {
        for (Line l : {kPrevLeft, kPrevRight})
            if (m_lines[l]) {
                m_lines[l]->Release();
                m_lines[l] = nullptr;
            }
        return;
    }
    SquarePrevious(false);
    for (Line l : {kPrevLeft, kPrevRight})
        NewEntityAdded(EntityOf(m_lines[l]), true);
    SetProps(kPrevLeft, kPrevRight);
    for (Line l : {kPrevLeft, kPrevRight}) {
        MSGS_DocDrawEnt d{m_lines[l], 0};
        MsgTo(pgp[hCmdDoc], MSG_DocDrawEnt, &d);
        m_lines[l] = nullptr;   // the drawing's now
    }
}

void* CCmdDbln::OnCmdRestore(VOIDP)
{
    if (state == 0) {
        DrawCmdPromptWith(KvwCmdsText(71), u"d", dbln::g_rememberedHalfWidth * 2.0);
        return IM_RTN_NOTHING;
    }
    return CDrawCmd::OnCmdRestore(nullptr);
}

void CCmdDbln::TakeWidth(double halfWidth)
{
    m_halfWidth = halfWidth;
    state = 1;
    AskPoint();
}

void CCmdDbln::AskPoint()
{
    DrawCmdRequest(u"$REQPT2", state >= 2);
}

// Any width is taken: 0 gives two coincident lines, a negative one swaps
// the sides.
void* CCmdDbln::OnCmdDist(MSGP)
{
    MPARMPTR(const double*, d);
    if (!d || state != 0)
        return IM_RTN_NOTHING;
    dbln::g_rememberedHalfWidth = *d * 0.5;
    TakeWidth(dbln::g_rememberedHalfWidth);
    return IM_RTN_NOTHING;
}

void* CCmdDbln::OnCmdBreak(void*)
{
    if (state == 0 && dbln::DblnLineEntered()) {
        TakeWidth(dbln::g_rememberedHalfWidth);
        return IM_RTN_NOTHING;
    }
    Release();   // the destructor finishes what there is
    return IM_RTN_NOTHING;
}

void CCmdDbln::OnPoint(const GPOINT2D& p)
{
    switch (state) {
    case 1: OnFirstPoint(p); break;
    case 2: OnSecondPoint(p); break;
    case 3: OnNextPoint(p); break;
    }
}

bool CCmdDbln::MakeLines(Line from)
{
    IMObject* container = pgp[hCmdDoc];
    for (int l = from; l < kLines; ++l) {
        MSGS_DocMakeEnt make{OBJKIND_LINE2, nullptr};
        auto* line = static_cast<IMObject*>(MsgTo(container, MSG_DocMakeEnt, &make));
        if (!line)
            return false;
        line->Msg(MSG_DbSetTemp, MsgParm(1));
        m_lines[l] = line;
    }
    return true;
}

void CCmdDbln::OnFirstPoint(const GPOINT2D& a)
{
    if (DrawCmdRefusesKind(this, OBJKIND_LINE2))
        return;   // the command has ended
    // The step of the start holds nothing; the lines belong to this one.
    DrawCmdMarkUndo();
    if (!MakeLines(kPrevLeft)) {
        DrawCmdCannotMake(this);
        return;   // the command has ended; its destructor releases what was made
    }
    SetProps(kPrevLeft, kCurRight);
    m_p0 = a;
    state = 2;
    AskPoint();
}

void CCmdDbln::OnSecondPoint(const GPOINT2D& b)
{
    m_p1 = m_p2 = m_p3 = b;
    SquarePrevious(true);
    state = 3;
    Msg(MSG_CmdRestoreCsr, nullptr);
    AskPoint();
}

void CCmdDbln::OnNextPoint(const GPOINT2D& c)
{
    m_p3 = c;
    JoinCurrent();
    SetProps(kPrevLeft, kPrevRight);
    NewEntityAdded(EntityOf(m_lines[kPrevLeft]), true);
    NewEntityAdded(EntityOf(m_lines[kPrevRight]), true);
    m_lines[kPrevLeft] = m_lines[kCurLeft];
    m_lines[kPrevRight] = m_lines[kCurRight];
    m_lines[kCurLeft] = m_lines[kCurRight] = nullptr;
    m_p0 = m_p2;
    m_p1 = m_p3;
    m_p2 = c;
    m_l0 = m_l1;
    m_l1.p1 = m_l0.p2;
    m_l2 = m_l3;
    m_l3.p1 = m_l2.p2;
    if (!MakeLines(kCurLeft)) {
        DrawCmdCannotMake(this);
        return;   // the command has ended
    }
    Msg(MSG_CmdRestoreCsr, nullptr);
    AskPoint();
}

void CCmdDbln::SquarePrevious(bool withStart)
{
    const double normal = dbln::NormalOf(m_p0, m_p1);
    m_l0.p2 = dbln::Moved(m_p1, normal, m_halfWidth);
    m_l2.p2 = dbln::Moved(m_p1, normal, -m_halfWidth);
    dbln::SetEnd(m_lines[kPrevLeft], u"p2", m_l0.p2);
    dbln::SetEnd(m_lines[kPrevRight], u"p2", m_l2.p2);
    if (!withStart)
        return;
    m_l2.p1 = dbln::Moved(m_p0, normal, -m_halfWidth);
    m_l0.p1 = dbln::Moved(m_p0, normal, m_halfWidth);
    dbln::SetEnd(m_lines[kPrevLeft], u"p1", m_l0.p1);
    dbln::SetEnd(m_lines[kPrevRight], u"p1", m_l2.p1);
}

void CCmdDbln::JoinCurrent()
{
    if (Dist2Pts(&m_p2, &m_p3) < m_halfWidth) {
        // Too short for lines of its own: both ends where the previous
        // segment's lines end.
        m_l1.p1 = m_l1.p2 = m_l0.p2;
        m_l3.p1 = m_l3.p2 = m_l2.p2;
    } else {
        const double normal = dbln::NormalOf(m_p2, m_p3);
        m_l3.p1 = dbln::Moved(m_p2, normal, -m_halfWidth);
        m_l1.p1 = dbln::Moved(m_p2, normal, m_halfWidth);
        m_l3.p2 = dbln::Moved(m_p3, normal, -m_halfWidth);
        m_l1.p2 = dbln::Moved(m_p3, normal, m_halfWidth);
        // Parallel offset lines have no crossing: the moved point stays.
        GPOINT2D at{};
        if (IntL2(&m_l0, &m_l1, &at))
            m_l1.p1 = at;
        if (IntL2(&m_l2, &m_l3, &at))
            m_l3.p1 = at;
        m_l0.p2 = m_l1.p1;
        m_l2.p2 = m_l3.p1;
    }
    dbln::SetEnd(m_lines[kPrevLeft], u"p2", m_l0.p2);
    dbln::SetEnd(m_lines[kPrevRight], u"p2", m_l2.p2);
    dbln::SetEnd(m_lines[kCurLeft], u"p1", m_l1.p1);
    dbln::SetEnd(m_lines[kCurRight], u"p1", m_l3.p1);
    dbln::SetEnd(m_lines[kCurLeft], u"p2", m_l1.p2);
    dbln::SetEnd(m_lines[kCurRight], u"p2", m_l3.p2);
}

// The document's current properties, given to each line again.
void CCmdDbln::SetProps(Line from, Line to)
{
    for (int l = from; l <= to; ++l)
        if (m_lines[l])
            m_lines[l]->Msg(MSG_EntSetProps, nullptr);
}

void CCmdDbln::Draw(IMObject* view, Line line, bool last)
{
    if (!view || !m_lines[line])
        return;
    MSGS_DocDrawEnt d{m_lines[line], last ? 1u : 0u};
    view->Msg(MSG_DocDrawEnt, &d);
}

void* CCmdDbln::OnCmdDrawCsr(const MSGS_CmdDrawCsr* m)
{
    if (!m || !m->point)
        return IM_RTN_NOTHING;
    if (m->engine)
        m->engine->Msg(MSG_GPXHCsr3, m->point);
    const GPOINT2D at{m->point->x, m->point->y};
    if (state == 2) {
        m_p1 = at;
        SquarePrevious(true);
        SetProps(kPrevLeft, kPrevRight);
        Draw(m->view, kPrevLeft, false);
        Draw(m->view, kPrevRight, true);
    } else if (state == 3) {
        m_p3 = at;
        JoinCurrent();
        SetProps(kPrevLeft, kCurRight);
        Draw(m->view, kPrevLeft, false);
        Draw(m->view, kPrevRight, false);
        Draw(m->view, kCurLeft, false);
        Draw(m->view, kCurRight, true);
    }
    return IM_RTN_NOTHING;
}

IMObject* StartCmdDbln()
{
    return StartDrawCmd<CCmdDbln>();
}
