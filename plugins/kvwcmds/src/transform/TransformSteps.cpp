#include "transform/TransformSteps.h"

#include "plugin/KvwCmdsLib.h"

namespace xform {

double& RememberedAngle()
{
    static double angle = 0.0;
    return angle;
}

double& RememberedFactor()
{
    static double factor = 1.0;
    return factor;
}

void Prompt(uint32_t n)
{
    DrawCmdPrompt(n ? KvwCmdsText(n) : nullptr);
}

void PromptWith(uint32_t n, const char16_t* types, double value)
{
    const char16_t* format = KvwCmdsText(n);
    ObjRef<IStr> text(MakeStr());
    if (!format || !text) {
        Prompt(n);
        return;
    }
    StrFormat(text.Get(), types, format, value);
    DrawCmdPrompt(text->StrText());
}

void MarkUndo()
{
    if (IMObject* ml = pgp[hDbMasterList])
        ml->Msg(MSG_DbMLMarkUndo, nullptr);
}

void RollbackUndo()
{
    if (IMObject* ml = pgp[hDbMasterList])
        ml->Msg(MSG_DbMLRollbackUndo, nullptr);
}

std::vector<IMObject*> SelectedObjects(IMObject* doc)
{
    std::vector<IMObject*> out;
    if (!doc)
        return out;
    ObjRef<IDbEnumObj> walk(static_cast<IDbEnumObj*>(doc->Msg(MSG_DocGetEntEnum, nullptr)));
    if (!walk)
        return out;
    while (IDbObject* o = walk->DbEnumNext())
        if (MsgBool(o->Msg(MSG_DbIsSelected, nullptr)))
            out.push_back(o);
    return out;
}

IMObject* ReplaceByCopy(IMObject* doc, IMObject* object, const TMATD* m)
{
    object->Msg(MSG_DbSetSelected, MsgParm(0));
    MSGS_EntDuplicate dup{1, nullptr};
    auto* copy = static_cast<IMObject*>(object->Msg(MSG_EntDuplicate, &dup));
    if (!copy)
        return nullptr;
    if (m)
        copy->Msg(MSG_EntTransform, const_cast<TMATD*>(m));
    if (doc) {
        MSGS_DocDrawEnt draw{copy, 0};
        doc->Msg(MSG_DocDrawEnt, &draw);
    }
    return copy;
}

void CopySelected(IMObject* doc, IArray* copies, bool drawCopies)
{
    const std::vector<IMObject*> objects = SelectedObjects(doc);
    if (doc)
        doc->Msg(MSG_DocEraseCursor, MsgParm(0));
    for (IMObject* o : objects) {
        IMObject* copy = ReplaceByCopy(drawCopies ? doc : nullptr, o, nullptr);
        if (doc) {
            MSGS_DocDrawEnt old{o, 0};
            doc->Msg(MSG_DocDrawEnt, &old);
        }
        if (copy && copies)
            copies->ArrayAppend(&copy, 1);
    }
    if (doc)
        doc->Msg(MSG_DocRefreshViews, nullptr);
}

void TransformCopies(IMObject* doc, IArray* copies, TMATD* m)
{
    const uint32_t n = copies ? copies->ArrayCount() : 0;
    for (uint32_t i = 0; i < n; ++i) {
        auto* at = static_cast<IMObject**>(copies->ArrayAt(i));
        IMObject* copy = at ? *at : nullptr;
        if (!copy)
            continue;
        copy->Msg(MSG_EntTransform, m);
        if (doc) {
            MSGS_DocDrawEnt draw{copy, 0};
            doc->Msg(MSG_DocDrawEnt, &draw);
        }
    }
    if (doc)
        doc->Msg(MSG_DocRefreshViews, nullptr);
}

void EndUndoing(CCmd* cmd, IMObject* doc)
{
    cmd->Release();
    if (IMObject* ml = pgp[hDbMasterList])
        ml->Msg(MSG_DbMLUndo, nullptr);
    if (doc)
        doc->Msg(MSG_DocRedraw, nullptr);
}

TMATD TurnAbout(double cx, double cy, double a)
{
    TMATD m;
    TMIdentity(&m);
    TMTran(&m, -cx, -cy, 0);
    TMRotXY(&m, a);
    TMTran(&m, cx, cy, 0);
    return m;
}

}  // namespace xform
