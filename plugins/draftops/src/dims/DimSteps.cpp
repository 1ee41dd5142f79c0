#include "dims/DimSteps.h"

#include <string>

#include "edit/EditSteps.h"
#include "plugin/DraftopsLib.h"

namespace dims {

IMObject* MakeDimension(IMObject* doc, uint32_t kind)
{
    edit::MarkUndo();
    IMObject* dim = DraftopsMakeEnt(doc, kind);
    if (!dim)
        return nullptr;
    dim->Msg(MSG_DbSetTemp, MsgParm(1));
    pgp[hCmdEnt] = dim;
    return dim;
}

void DropDimension()
{
    IMObject* dim = pgp[hCmdEnt];
    if (!dim)
        return;
    pgp[hCmdEnt] = nullptr;
    edit::Discard(dim);
    edit::RollbackUndo();
}

void HandOver(CCmd* cmd, IMObject* doc)
{
    IMObject* dim = pgp[hCmdEnt];
    if (!dim)
        return;
    cmd->NewEntityAdded(EntityOf(dim), true);
    edit::Redraw(doc);
}

void* Refuse(CCmd* cmd, uint32_t n)
{
    const char16_t* found = RscText(n);
    std::u16string text = found ? found : u"";
    return cmd->Msg(MSG_CmdError, text.data());
}

bool SegmentUnder(IMObject* object, const GPOINT3D& q, GPOINT2D* a, GPOINT2D* b)
{
    double u = 0.0;
    if (!edit::Ask(object, EGI_PARAM_U, &q, &u))
        return false;
    double u0 = RoundDown(u, 1.0);
    double u1 = RoundUp(u, 1.0);
    // A pick right on a node holds no segment of its own: the one that ends
    // there is taken (the first one at the start), so a line picked at its
    // end still gives both its ends.
    if (u0 == u1) {
        if (u1 > 0.0)
            u0 = u1 - 1.0;
        else
            u1 = 1.0;
    }
    GPOINT3D pa{}, pb{};
    if (!edit::Ask(object, EGI_PT_AT_U, &u0, &pa) || !edit::Ask(object, EGI_PT_AT_U, &u1, &pb))
        return false;
    *a = {pa.x, pa.y};
    *b = {pb.x, pb.y};
    return true;
}

}  // namespace dims
