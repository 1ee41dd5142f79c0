/*
 * Lays out one reference of each symbol definition of the canvas document in a grid over a window
 * the user gives. Begin asks for the window. OnCmdGWin2 then sizes the cells from it, marks one
 * undo step and counts the definitions to choose the column count. It walks the list again,
 * calling Place for each definition and stepping right, then wrapping to the next row down. Place
 * builds each reference's matrix so the content fits its cell and is centred in it, and the
 * command ends after the one window.
 */
#include "symbols/CCmdLayoutSyms.h"

#include <cmath>
#include <new>

#include <drawkit/cmd/CmdStarts.h>
#include "base/KvwCmdsText.h"
#include "symbols/SymbolSteps.h"
#include "basekit/protocol/ObjKinds.h"

namespace {

constexpr char16_t kLayWindowRequest[] = u"$REQWIN2";
constexpr uint32_t kLayTextWindow = 56;
// The margin around a symbol in its cell, on each side.
constexpr double kLayMargin = 0.05;
// What is left of a cell once the margin comes off both sides: 0.05 + 0.9 + 0.05 = 1 window width
// or height.
constexpr double kLayFill = 0.9;
// The scale along an axis the symbol has no extent in.
constexpr double kLayNoExtentScale = 1e99;

} // namespace

IMObject* StartCmdLayoutSyms()
{
    IMObject* doc = CanvasDocument();
    // A document that cannot hold symbol references is refused before any command is made.
    if (!MsgBool(MsgTo(doc, MSG_DocHasEntKind, MsgParm(OBJKIND_SYMREF))))
        return CmdStartStatus(CMDSTART_INVALIDDOC);
    auto* cmd = new (std::nothrow) CCmdLayoutSyms(doc);
    if (!cmd)
        return CmdStartStatus(CMDSTART_DONE);
    cmd->Begin();
    return cmd;
}

CCmdLayoutSyms::CCmdLayoutSyms(IMObject* document) : CCmd(CMDTYPE_NORMAL), m_doc(document)
{
    fRepeatable = 1;
    fCmdIdsOnly = 1;
}

void CCmdLayoutSyms::Begin()
{
    DrawCmdRequest(kLayWindowRequest, false);
}

void* CCmdLayoutSyms::OnCmdRestore(VOIDP)
{
    DrawCmdPrompt(KvwCmdsText(kLayTextWindow));
    return IM_RTN_NOTHING;
}

void* CCmdLayoutSyms::OnCmdGWin2(MSGP)
{
    MPARMPTR(const GWIN2*, w);
    IMObject* doc = m_doc;
    auto* list = static_cast<IDbObject*>(MsgTo(doc, MSG_DocGetSymDefList));
    if (!w || !list) {
        Release();
        return IM_RTN_NOTHING;
    }
    // Each cell is a window's size; the first cell's top left sits a margin in from the window's
    // top left, and y falls row by row.
    m_stepX = w->xmax - w->xmin;
    m_stepY = w->ymax - w->ymin;
    m_rowStartX = w->xmin + kLayMargin * m_stepX;
    m_cellX = m_rowStartX;
    m_cellY = w->ymax - kLayMargin * m_stepY;
    m_cellW = kLayFill * m_stepX;
    m_cellH = kLayFill * m_stepY;
    MsgTo(doc, MSG_DocEraseCursor, MsgParm(1));
    // Marked before any reference is made, so a single undo removes the whole layout.
    DrawCmdMarkUndo();
    int32_t count = 0;
    {
        ObjRef<IDbEnumObj> walk(list->DbGetEnum());
        while (walk && walk->DbEnumNext())
            ++count;
    }
    // Columns are the integer square root of the count: 10 definitions give 3 columns, so rows of
    // 3, 3, 3 and 1; with none the loop below never runs.
    m_columns = static_cast<int32_t>(std::sqrt(static_cast<double>(count)));
    m_leftInRow = m_columns;
    ObjRef<IDbEnumObj> walk(list->DbGetEnum());
    while (IDbObject* def = walk ? walk->DbEnumNext() : nullptr) {
        m_def = def;
        Place(def);
        m_cellX += m_stepX;
        if (--m_leftInRow <= 0) {
            m_cellX = m_rowStartX;
            m_leftInRow = m_columns;
            m_cellY -= m_stepY;
        }
    }
    m_def = nullptr;
    MsgTo(doc, MSG_DocRedraw);
    // The command ends after the one window, whether or not anything was placed.
    Release();
    return IM_RTN_NOTHING;
}

// A definition without a box of its content gets no reference; its cell
// stays empty, so the grid keeps the order of the list.
void CCmdLayoutSyms::Place(IMObject* def)
{
    IStr* name = symbols::NameOf(def);
    def->Msg(MSG_EntDraw, nullptr);
    const auto* box = static_cast<const GEXT3REC*>(def->Msg(MSG_EntGetExtents, nullptr));
    if (!name || !box || !box->valid)
        return;
    const GEXT3REC ext = *box;
    GPOINT3D base{};
    auto* md = GPObj<IMetadata>(hMetadata);
    // An "origin" field on the definition wins; otherwise the definition's base point is asked.
    if (!md || !md->MDMObjGetData(def, u"origin", &base, MDT_PT3))
        base = symbols::BasePoint(def);
    MSGS_DocMakeEnt make{OBJKIND_SYMREF, nullptr};
    auto* ref = static_cast<IMObject*>(MsgTo(m_doc, MSG_DocMakeEnt, &make));
    if (!ref)
        return;
    static_cast<IDbObject*>(ref)->DbSetTemp(false);
    m_doc->Msg(MSG_DocAssignId, ref);
    ref->Msg(MSG_EntSetProps, nullptr);
    const double dw = ext.hi.x - ext.lo.x;
    const double dh = ext.hi.y - ext.lo.y;
    // An axis with no extent gets a huge scale, so the other axis decides. Example: a 9 by 9 cell
    // and content 4 wide and 2 high give sx 2.25, sy 4.5, so s is 2.25.
    const double sx = dw == 0.0 ? kLayNoExtentScale : m_cellW / dw;
    const double sy = dh == 0.0 ? kLayNoExtentScale : m_cellH / dh;
    const double s = sy < sx ? sy : sx;
    TMATD m{};
    TMIdentity(&m);
    // Applied in turn: the content's left top, taken relative to the base point, goes to the
    // origin; then the scale; then the centring, half the unused width right and half the unused
    // height down (2.25 down in the example); then the cell's top left.
    TMTran(&m, base.x - ext.lo.x, base.y - ext.hi.y, base.z - ext.lo.z);
    TMScale(&m, s, s, s);
    TMTran(&m, (m_cellW - s * dw) * 0.5, -(m_cellH - s * dh) * 0.5, 0.0);
    TMTran(&m, m_cellX, m_cellY, 0.0);
    DrawCmdSetField(ref, u"tmat", &m, MDT_MATRIX);
    DrawCmdSetField(ref, u"symname", &name, MDT_STR);
}
