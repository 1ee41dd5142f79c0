/*
 * Thin wrappers that send one message to an object or framework slot and turn its answer into a
 * bool, pointer or point. Each wrapper returns false, null or a fallback on a null object or a
 * missing slot, so callers can chain them without checks.
 */
#include "edit/EditSteps.h"

namespace edit {

bool Ask(IMObject* object, EGETINFO code, const void* in, void* out)
{
    if (!object)
        return false;
    MSGS_EntGetInfo q{code, const_cast<void*>(in), out};
    return MsgBool(object->Msg(MSG_EntGetInfo, &q));
}

IEntity* AsEntity(IMObject* object)
{
    // Only objects whose type reports a drawing kind are converted.
    if (!object || !IsDrawingKind(MsgU32(object->Msg(MSG_DbOType, nullptr))))
        return nullptr;
    return EntityOf(object);
}

bool Crossing(IMObject* a, IMObject* b, const GPOINT3D& near, GPOINT3D* out)
{
    IEntity* ea = AsEntity(a);
    IEntity* eb = AsEntity(b);
    return ea && eb && CalcInt2Enties(ea, eb, &near, out);
}

bool ParamOf(IMObject* object, const GPOINT3D& pt, double* t)
{
    return Ask(object, EGI_PARAM, &pt, t);
}

bool PointAt(IMObject* object, double t, GPOINT3D* out)
{
    return Ask(object, EGI_PT_AT_T, &t, out);
}

GPOINT3D NearestOr(IMObject* object, const GPOINT3D& pt)
{
    GPOINT3D near{};
    return Ask(object, EGI_NEAR_PT, &pt, &near) ? near : pt;
}

GPOINT3D PickPoint()
{
    const auto* at = reinterpret_cast<const GPOINT3D*>(pgp[pCsrPt2]);
    return at ? *at : GPOINT3D{};
}

bool LineEntered()
{
    // A nonzero line source means the break came from an entered line.
    return pgp[hCmdMgr] && MsgU32(pgp[hCmdMgr]->Msg(MSG_CmdMgrLineSource, nullptr)) != 0;
}

IMObject* Part(IMObject* object, double t1, double t2)
{
    if (!object)
        return nullptr;
    MSGS_EntPart part{t1, t2};
    return static_cast<IMObject*>(object->Msg(MSG_EntPart, &part));
}

IMObject* KeepPickedSide(IMObject* object, double c, double p)
{
    // With c 0.4 and p 0.7 the part kept is {0.4, 1}; with p 0.2 it is {0, 0.4}.
    IMObject* part = c < p ? Part(object, c, 1.0) : Part(object, 0.0, c);
    // The source is erased only when a part was made, so a failed cut loses nothing.
    if (part)
        object->Msg(MSG_DbErase, MsgParm(1));
    return part;
}

void Redraw(IMObject* doc)
{
    if (doc)
        doc->Msg(MSG_DocRedraw, nullptr);
}

void Discard(IMObject* piece)
{
    if (!piece)
        return;
    auto* doc = static_cast<IMObject*>(piece->Msg(MSG_EntGetDoc, nullptr));
    const uint32_t id = MsgU32(piece->Msg(MSG_DbId, nullptr));
    // The id slot is emptied only while it still names this piece.
    if (doc && id && doc->Msg(MSG_IndexGet, MsgParm(id)) == piece) {
        MSGS_IndexSet slot{id, nullptr};
        doc->Msg(MSG_IndexSet, &slot);
    }
    // The piece leaves the drawing before its reference is released.
    piece->Msg(MSG_DbRemove, nullptr);
    piece->Release();
}

}  // namespace edit
