/*
 * Small helpers the symbol commands share: the active document, the picker dialog, a definition's
 * base point and its name.
 */
#include "symbols/SymbolSteps.h"

namespace symbols {

IMObject* ActiveDocument()
{
    return static_cast<IMObject*>(MsgTo(pgp[hDocMgr], MSG_DMgrGetActiveDoc));
}

IDialog* OpenPicker(IMObject* doc, IMObject* command)
{
    return MakeDlgPickSym(AsView<IDocFile>(doc), command);
}

void ClosePicker(IDialog*& picker)
{
    if (!picker)
        return;
    IDialog* open = picker;
    // The pointer is cleared before the messages, and the asker is unset before the close, so the
    // dialog is detached from the command before it goes.
    picker = nullptr;
    open->Msg(MSG_DlgPickSymSetAsker, nullptr);
    open->Msg(MSG_DlgClose, nullptr);
}

GPOINT3D BasePoint(IMObject* def)
{
    GPOINT3D base{};
    MSGS_EntGetInfo q{EGI_ORG_PT, nullptr, &base};
    // A failed query leaves no partial point: the result is reset to the origin.
    if (!def || !MsgBool(def->Msg(MSG_EntGetInfo, &q)))
        base = {};
    return base;
}

IStr* NameOf(IMObject* def)
{
    auto* md = GPObj<IMetadata>(hMetadata);
    IStr* name = nullptr;
    if (!def || !md || !md->MDMObjGetData(def, u"symname", &name, MDT_STR))
        return nullptr;
    return name;
}

} // namespace symbols
