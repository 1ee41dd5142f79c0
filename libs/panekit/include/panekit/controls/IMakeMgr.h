#pragma once
// The control maker (slot 13, message class 0x1000): a registry of control
// keywords, each bound to a maker function and a control type id, and the
// runner of control templates (resource-script texts where every line names
// a control and its fields, and braces nest controls in the one above).

#include <cstdint>

#include <basekit.h>

#include "panekit/core/Export.h"

constexpr uint32_t MSGC_MAKEMGR = 0x1000;

enum : uint32_t {
    MSG_MakeMgrRunScript = 4348,    // MSGS_MakeMgrRunScript* -> first control made or null
    MSG_MakeMgrAddKeyword = 4349,   // MSGS_MakeMgrAddKeyword*
};

// Control type ids of the keywords; any other id sent to the maker is taken
// as a type id and reaches that keyword's maker.
enum : uint32_t {
    CTLTYPE_WINDOW = 4096,
    CTLTYPE_EDIT = 4097,
    CTLTYPE_MENUBAR = 4098,
    CTLTYPE_LABEL = 4100,
    CTLTYPE_CONTAINER = 4101,
    CTLTYPE_SCROLLBAR = 4102,
    CTLTYPE_MLEDIT = 4103,
    CTLTYPE_COLORPICK = 4104,
    CTLTYPE_LISTBOX = 4105,
    CTLTYPE_COMBOBOX = 4106,
    CTLTYPE_BUTTON = 4107,
    CTLTYPE_SLIDER = 4108,
    CTLTYPE_CANVAS = 4109,
    CTLTYPE_DATAGRID = 4110,
    CTLTYPE_DIALOG = 4111,
    CTLTYPE_PROGBAR = 4112,
    CTLTYPE_DIRPATH = 4113,
    CTLTYPE_DIRLIST = 4114,
    CTLTYPE_TREELIST = 4115,
    CTLTYPE_PSHEET = 4116,
    CTLTYPE_DIVIDERBAR = 4117,
    CTLTYPE_RTEDIT = 4118,
    CTLTYPE_GTHUMBNAILS = 4119,
    CTLTYPE_GSAMPLE = 4120,
    CTLTYPE_EDITBITS = 4121,
    CTLTYPE_GTOOLBAR = 4122,
    CTLTYPE_RADIOBTN = 4124,
    CTLTYPE_CHECKBOX = 4125,
    CTLTYPE_PUSHBUTTON = 4126,
    CTLTYPE_GROUPBOX = 4127,
    CTLTYPE_TREELIST2 = 4128,
    CTLTYPE_IMAGE = 4129,
    CTLTYPE_ICON = 4130,
    CTLTYPE_CONTAINEREX = 4131,
    CTLTYPE_LABEL2 = 4132,
    CTLTYPE_CODEEDIT = 4133,
    CTLTYPE_MLTEXT = 4134,
    CTLTYPE_FIRSTFREE = 4352,
};

// A keyword's maker: reads its fields from the line cursor (writing the
// advanced cursor back only when every field parsed) and makes the control
// as the last child of the entry the stack top points at. Null when a field
// does not parse or nothing could be made.
using CtlMakerFn = IMObject* (*)(const char16_t** cursor, IMObject** parentTop);

struct MSGS_MakeMgrRunScript {
    IMObject* parent;        // may be null
    const char16_t* text;
};

struct MSGS_MakeMgrAddKeyword {
    uint32_t typeId;         // 0: the next free id from CTLTYPE_FIRSTFREE
    const char16_t* keyword;
    CtlMakerFn maker;
};

class KV_EXPORT IMakeMgr : public IMObject {
public:
    IMObject* MakeMgrRunScript(IMObject* parent, const char16_t* text)
    {
        MSGS_MakeMgrRunScript m{parent, text};
        return static_cast<IMObject*>(Msg(MSG_MakeMgrRunScript, &m));
    }
    void MakeMgrAddKeyword(uint32_t typeId, const char16_t* keyword, CtlMakerFn maker)
    {
        MSGS_MakeMgrAddKeyword m{typeId, keyword, maker};
        Msg(MSG_MakeMgrAddKeyword, &m);
    }
};

// Makes the maker, stores it in slot 13, registers the keywords of the
// controls that exist, and answers it.
PANEKIT_API IMObject* MakeCMakeMgr();
