#pragma once
// The folder controls (message class 0x51): a folder list that shows the
// entries of one folder, or the places of the machine, in columns, and a
// folder path line with an up-one-level icon. The file dialog keeps the
// folder and drives both.

#include <cstdint>

#include <basekit.h>

#include "panekit/controls/CControl.h"
#include "panekit/core/Export.h"

constexpr uint32_t MSGC_DIR = 0x5100;

enum : uint32_t {
    // Path control. MSG_DirSetPath is also the notice the path control
    // sends its parent after the up icon shortened the path.
    MSG_DirSetPath = 20737,         // wide text
    MSG_DirGetPath = 20738,         // -> the control's own text, valid until the path changes
    // Folder list.
    MSG_DirListSetPath = 20746,     // wide text: lists that folder; "" lists the places
    MSG_DirListGetPath = 20747,     // -> the list's own text, valid until the next listing
    MSG_DirListFileChosen = 20748,  // MSGS_DirListFileChosen*, to the list's parent
    MSG_DirListSetPattern = 20749,  // wide text: ";"-separated wildcard patterns
    MSG_DirListAddEntry = 20750,    // MSGS_SysFileFound*, from the file enumeration
};

constexpr uint32_t DBOTYPE_DIRLIST = 0x30020;
constexpr uint32_t DBOTYPE_DIRPATH = 0x30021;

// What a click on an entry tells the list's parent; the name is the entry's
// own text, valid during the call (a place's full path, or a name within
// the folder listed).
struct MSGS_DirListFileChosen {
    const char16_t* name;
    uint8_t isDir;
    uint8_t readOnly;
};

class PANEKIT_API IDirListCtl : public CControl {
public:
    IDirListCtl(IMObject* parent, uint32_t id) : CControl(parent, id) {}

    void DirListSetPath(const char16_t* folder) { Msg(MSG_DirListSetPath, const_cast<char16_t*>(folder)); }
    const char16_t* DirListGetPath() { return static_cast<const char16_t*>(Msg(MSG_DirListGetPath, nullptr)); }
    void DirListSetPattern(const char16_t* patterns)
    {
        Msg(MSG_DirListSetPattern, const_cast<char16_t*>(patterns));
    }
};

// Makes the list as the last child of the parent (which owns it); null
// without a parent or a location.
PANEKIT_API IDirListCtl* MakeDirListCtl(IMObject* parent, uint32_t id, const CTRLLOC* loc);
