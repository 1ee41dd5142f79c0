#include "commands/editing/CCmdMSelect.h"

#include "commands/editing/CCmdDrag.h"

namespace {

// The pick request shows its own prompt; the step is marked at the start
// and filled by the drag the set goes on to.
const EditCmdRow kMSelectRow{RscText, {}, u"$REQPICKSS", nullptr};

}  // namespace

CCmdMSelect::CCmdMSelect() : CEditCmd(kMSelectRow) {}

// The set's only reference comes with the message and goes on to the drag.
void* CCmdMSelect::OnCmdSelSet(MSGP)
{
    auto* set = static_cast<ISelSet*>(MPPTR);
    if (set) {
        if (IMObject* doc = set->SSGetDoc())
            doc->Msg(MSG_DocEraseCursor, MsgParm(1));
    }
    Release();   // the base command is current again
    if (set)
        StartCmdDragSet(set);
    return IM_RTN_NOTHING;
}

IMObject* StartCmdMSelect()
{
    return StartEditCmd<CCmdMSelect>();
}
