/*
 * Makes one diagram shape in two states. In the centre state, the first point makes the object
 * through MakeFirst, records the centre and writes the "center" point and the "shape" kind text.
 * In the corner state, each cursor move resizes the shape through SizeTo and draws it. The second
 * point sets the final size, hands the shape over, posts its caption editor and releases the
 * command. Esc and an empty Enter take one path: the shape is forgotten before the new-entity
 * abort. The start functions differ only in the kind text they pass.
 */
#include "diagram/CCmdGShape.h"

#include <cmath>

#include "base/KvwCmdsText.h"
#include "pattern/NewEntitySteps.h"
#include "text/TextCmdSteps.h"

namespace {

enum : int32_t {
    kGShapeCentre = 0,
    kGShapeCorner = 1,
};

// Listed in the order of the state values, so the centre's prompt comes first.
constexpr uint32_t kGShapePrompts[] = {
    3,    // the centre
    17,   // a corner
};

//                               kind         points   request     undo mark                   texts         prompts
constexpr DrawCmdRow kGShapeRow{OBJKIND_GSHAPE, MDT_PT2, u"$REQPT2", DrawCmdUndo::AtFirstObject, &KvwCmdsText, kGShapePrompts};

}  // namespace

CCmdGShape::CCmdGShape(const char16_t* shape) : CDrawCmd(kGShapeRow), m_shape(shape) {}

CCmdGShape::~CCmdGShape()
{
    // A shape still in slot 103 is taken back by the command base as the
    // command ends.
    TextCmdScriptDone(false);
}

void CCmdGShape::SizeTo(const GPOINT2D& p)
{
    IMObject* shape = Made();
    if (!shape)
        return;
    // fabs makes the size the same whichever side of the centre the corner lies on: centre (10, 5)
    // and corner (4, 9) give size (12, 8).
    m_size = {2 * std::fabs(p.x - m_centre.x), 2 * std::fabs(p.y - m_centre.y)};
    DrawCmdSetField(shape, u"size", &m_size, MDT_SIZE2);
    shape->Msg(MSG_EntDataChanged, nullptr);
}

void* CCmdGShape::OnCmdDrawCsr(const MSGS_CmdDrawCsr* m)
{
    if (!m || !m->point)
        return IM_RTN_NOTHING;
    if (m->engine)
        m->engine->Msg(MSG_GPXHCsr3, m->point);
    // Until the centre is given there is no shape to grow, so only the cross-hair is drawn.
    if (state == kGShapeCorner && Made()) {
        SizeTo({m->point->x, m->point->y});
        DrawCmdDrawNow(m->view, Made());
    }
    return IM_RTN_NOTHING;
}

void CCmdGShape::OnPoint(const GPOINT2D& p)
{
    switch (state) {
    case kGShapeCentre: {
        IMObject* shape = MakeFirst();
        if (!shape)
            return;   // the command has ended
        m_centre = p;
        SetPoint(u"center", p);
        TextCmdSetEnumText(shape, u"shape", m_shape);
        shape->Msg(MSG_EntDataChanged, nullptr);
        state = kGShapeCorner;
        Ask(false);
        return;
    }
    case kGShapeCorner: {
        SizeTo(p);
        // Read before HandOver, so the caption editor is posted on the shape just handed over.
        IMObject* shape = Made();
        HandOver();
        NewEntityPostEdit(shape);
        Release();
        return;
    }
    default:
        Msg(MSG_CmdAbort, nullptr);
        return;
    }
}

void* CCmdGShape::OnAbort(void*)
{
    Forget();
    return OnAbortNewEntity(this);
}

void* CCmdGShape::OnCmdBreak(void*)
{
    Forget();
    return OnAbortNewEntity(this);
}

IMObject* StartCmdGSRect() { return StartDrawCmd<CCmdGShape>(u"Rect"); }
IMObject* StartCmdGSRRect() { return StartDrawCmd<CCmdGShape>(u"RRect"); }
IMObject* StartCmdGSDiamond() { return StartDrawCmd<CCmdGShape>(u"Diamond"); }
IMObject* StartCmdGSTerminal() { return StartDrawCmd<CCmdGShape>(u"Terminal"); }
IMObject* StartCmdGSCircle() { return StartDrawCmd<CCmdGShape>(u"Circle"); }
IMObject* StartCmdGSEllipse() { return StartDrawCmd<CCmdGShape>(u"Ellipse"); }
IMObject* StartCmdGSFolder() { return StartDrawCmd<CCmdGShape>(u"Folder"); }
