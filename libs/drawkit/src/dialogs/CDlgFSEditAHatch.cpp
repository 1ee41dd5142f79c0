/*
 * Makes the ACAD hatch editor on its own layout, with no check of the style's kind; the
 * constructor only hands owner and style to the shared fill editor.
 */
#include "dialogs/CDlgFSEditAHatch.h"

#include <drawkit.h>

#include "dialogs/SelectDlgMake.h"

IDialog* MakeDlgFSEditAHatch(IMObject* owner, IFStyleIB* style)
{
    return MakeSelectDlg<CDlgFSEditAHatch>(CDlgFSEditAHatch::kLayout, owner, style);
}

CDlgFSEditAHatch::CDlgFSEditAHatch(IMObject* owner, IFStyleIB* style) : CDlgFSEdit(owner, style) {}
