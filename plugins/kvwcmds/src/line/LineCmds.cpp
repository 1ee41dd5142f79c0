#include "line/LineCmds.h"

#include "base/KvwCmdsText.h"

namespace {

// The plug-in's texts that the chain asks with, by state.
constexpr uint32_t kLinePrompts[] = {
    1,   // the first point
    2,   // a next point
};

// A line runs from "p1" to "p2"; "p2" is the moving point, index 1 of the
// line's point setter.
constexpr const char16_t* kStartKey = u"p1";

// LINE3 differs from LINE2 in these fields only. LINE3 marks its step when
// it starts, so a document that refuses lines leaves that step empty, and
// its given end point goes through the line's own setter, which keeps its
// derived data in step.
//                             kind        points   request     undo mark                   texts         prompts
constexpr DrawCmdRow kLine2Row{OBJKIND_LINE2, MDT_PT2, u"$REQPT2", DrawCmdUndo::AtFirstObject, &KvwCmdsText, kLinePrompts};
constexpr DrawCmdRow kLine3Row{OBJKIND_LINE3, MDT_PT3, u"$REQPT3", DrawCmdUndo::AtStart,       &KvwCmdsText, kLinePrompts};
//                                   moving  index  set when given
constexpr DrawCmdMoving kLine2Moving{u"p2", 1,     DrawCmdEnd::ByKey};
constexpr DrawCmdMoving kLine3Moving{u"p2", 1,     DrawCmdEnd::BySetter};

}  // namespace

template <class Pt>
void CLineCmd<Pt>::OnPoint(const Pt& p)
{
    switch (this->state) {
    case 0: OnFirstPoint(p); break;
    case 1: OnNextPoint(p); break;
    }
}

template <class Pt>
void CLineCmd<Pt>::OnFirstPoint(const Pt& p)
{
    if (!this->MakeFirst())
        return;   // the command has ended
    this->SetPoint(kStartKey, p);
    this->state = 1;
    this->Ask(true);
}

// The open line is finished at the point, and the next one opens there.
template <class Pt>
void CLineCmd<Pt>::OnNextPoint(const Pt& q)
{
    this->SetMovingPoint(q);
    this->HandOver();
    if (!this->MakeNext())
        return;   // the command has ended
    this->SetPoint(kStartKey, q);
    this->Ask(true);
}

template class CLineCmd<GPOINT2D>;
template class CLineCmd<GPOINT3D>;

CCmdLine2::CCmdLine2() : CLineCmd(kLine2Row, &kLine2Moving) {}

CCmdLine3::CCmdLine3() : CLineCmd(kLine3Row, &kLine3Moving) {}

IMObject* StartCmdLine2()
{
    return StartDrawCmd<CCmdLine2>();
}

IMObject* StartCmdLine3()
{
    return StartDrawCmd<CCmdLine3>();
}
