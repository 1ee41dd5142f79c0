#include "trim/CCmdTrimBounds.h"

#include <new>

#include <drawkit/entity/EntityIntsUnsorted.h>

#include "edit/EditSteps.h"
#include "edit/EditTexts.h"

namespace {

// The array of parameters: doubles, room for 64, growing by 8.
constexpr uint32_t kParamsReserved = 64;
constexpr uint32_t kParamsGrowth = 8;

// Every member of the set, in the set's order.
template <class F>
void EachMember(ISelSet* set, F f)
{
    if (!set)
        return;
    set->SSFirst();
    while (IMObject* o = set->SSNext())
        f(o);
}

}  // namespace

IArray* TrimBoundsCrossings(IMObject* object, ISelSet* bounds)
{
    IArray* params = MakeArray(sizeof(double), kParamsReserved, kParamsGrowth);
    if (!params)
        return nullptr;
    IEntity* cut = edit::AsEntity(object);
    if (!cut)
        return params;
    // Sorting once after all the members gives the order that sorting after
    // each one would: equal parameters are equal doubles.
    EachMember(bounds, [&](IMObject* member) {
        if (IEntity* bound = edit::AsEntity(member))
            CalcAllIntsTUnsorted(cut, bound, params);
    });
    SortIntsT(params);
    return params;
}

IMObject* StartCmdTrimBounds()
{
    auto* cmd = new (std::nothrow) CCmdTrimBounds();
    if (!cmd)
        return nullptr;
    DrawCmdRequest(u"$REQPICKSS", false);
    return cmd;
}

namespace {

constexpr uint32_t kTrimBoundsPrompts[] = {edit::kTextPickBounds, edit::kTextEntityToTrimB};
const EditCmdRow kTrimBoundsRow{RscText, kTrimBoundsPrompts, nullptr, nullptr};

}  // namespace

CCmdTrimBounds::CCmdTrimBounds() : CTrimCmd(kTrimBoundsRow) {}

CCmdTrimBounds::~CCmdTrimBounds()
{
    if (m_bounds)
        m_bounds->Release();
}

// The selection request shows this text, its count of picked objects in
// place of "%1".
void* CCmdTrimBounds::OnCmdGetPickPrompt(VOIDP)
{
    return MRTNVAL(edit::kTextPickBounds);
}

// The set's only reference comes with the message.
void* CCmdTrimBounds::OnCmdSelSet(MSGP)
{
    auto* set = static_cast<ISelSet*>(MPPTR);
    if (!set)
        return IM_RTN_NOTHING;
    if (state != 0) {
        set->Release();   // a set out of turn is not kept
        return IM_RTN_NOTHING;
    }
    m_bounds = set;
    IMObject* doc = hDoc;
    EachMember(m_bounds, [doc](IMObject* member) {
        member->Msg(MSG_DbSetSelected, MsgParm(1));
        if (doc) {
            MSGS_DocDrawEnt draw{member, 1};
            doc->Msg(MSG_DocDrawEnt, &draw);
        }
    });
    state = 1;
    DrawCmdRequest(u"$REQPICK1", false);
    return IM_RTN_NOTHING;
}

void CCmdTrimBounds::OnPicked(IMObject* object, const GPOINT3D& at)
{
    if (state != 1)
        return;
    m_object = object;
    m_pick = at;
    Cut(m_object, m_pick);
    DrawCmdRequest(u"$REQPICK1", false);
}

void CCmdTrimBounds::Cut(IMObject* object, const GPOINT3D& at)
{
    MarkUndo();
    double p = 0.0;
    if (!edit::ParamOf(object, at, &p))
        return;
    ObjRef<IArray> params(TrimBoundsCrossings(object, m_bounds));
    if (!params)
        return;
    // The crossings before the pick decide which pieces stay: the one under
    // the pick and every second one from it.
    const uint32_t k = params->ArrayCount();
    const auto* t = static_cast<const double*>(params->ArrayData());
    uint32_t before = 0;
    for (uint32_t i = 0; i < k; ++i)
        if (t[i] < p)
            ++before;
    const double zero = 0.0, one = 1.0;
    params->ArrayInsert(&zero, 1, 0);
    params->ArrayAppend(&one, 1);
    const uint32_t bounds = params->ArrayCount();
    const auto* a = static_cast<const double*>(params->ArrayData());
    bool made = false;
    for (uint32_t i = before % 2; i + 1 < bounds; i += 2) {
        IMObject* part = edit::Part(object, a[i], a[i + 1]);
        if (!part)
            continue;
        part->Msg(MSG_DbInsBefore, object);
        made = true;
    }
    if (made)
        object->Msg(MSG_DbErase, MsgParm(1));
    edit::Redraw(hDoc);
}

void CCmdTrimBounds::OnEnding()
{
    EachMember(m_bounds, [](IMObject* member) { member->Msg(MSG_DbSetSelected, MsgParm(0)); });
}
