#pragma once
// Makes a chooser's owner and its dialog from the framework layout; null,
// and nothing left behind, when the layout makes no dialog.

#include <basekit.h>

#include <utility>

#include "dialogs/CDlgSelect.h"

// The arguments are passed on as they are: a kind is kept by reference.
template <class Dlg, class... Args>
IDialog* MakeSelectDlg(uint32_t layout, Args&&... args)
{
    ObjRef<Dlg> owner(new Dlg(std::forward<Args>(args)...));
    if (!owner->Build(layout))
        return nullptr;
    return owner.Detach();
}
