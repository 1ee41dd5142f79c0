#pragma once
// The folder dialog and the file dialog show the folder they stand in alike:
// as a folder path (ending in "/") in the path control and the list.

#include <string>

#include <basekit.h>

#include "panekit/controls/IDirListCtl.h"
#include "panekit/controls/IDirPathCtl.h"

// Ends the folder with "/" and hands it to whichever of the two controls
// the dialog has, each redrawn.
inline void ShowFolderIn(std::u16string& folder, IMObject* pathCtl, IMObject* list)
{
    if (!folder.empty() && folder.back() != u'/')
        folder += u'/';
    if (pathCtl) {
        pathCtl->Msg(MSG_DirSetPath, const_cast<char16_t*>(folder.c_str()));
        pathCtl->Msg(MSG_CtlChanged, MsgParmBool(true));
    }
    if (list) {
        list->Msg(MSG_DirListSetPath, const_cast<char16_t*>(folder.c_str()));
        list->Msg(MSG_CtlChanged, MsgParmBool(true));
    }
}
