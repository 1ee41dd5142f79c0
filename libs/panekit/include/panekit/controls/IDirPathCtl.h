#pragma once
// The folder path line: the path in one line behind an up-one-level icon
// (control id = the path control's id + 1). The icon shortens the path by
// one folder and tells the parent with MSG_DirSetPath; the parent refreshes
// both folder controls.

#include <cstdint>

#include <basekit.h>

#include "panekit/controls/IDirListCtl.h"
#include "panekit/core/Export.h"

class PANEKIT_API IDirPathCtl : public CControl {
public:
    IDirPathCtl(IMObject* parent, uint32_t id) : CControl(parent, id) {}

    void DirSetPath(const char16_t* path) { Msg(MSG_DirSetPath, const_cast<char16_t*>(path)); }
    const char16_t* DirGetPath() { return static_cast<const char16_t*>(Msg(MSG_DirGetPath, nullptr)); }
};

// Makes the path control (and its icon) as the last child of the parent
// (which owns it); null without a parent or a location.
PANEKIT_API IDirPathCtl* MakeDirPathCtl(IMObject* parent, uint32_t id, const CTRLLOC* loc);
