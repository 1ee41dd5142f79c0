#pragma once
// The text editor: a multi-line control for source and plain-text files that
// keeps its characters as TXCELLs in a text buffer (ITxBfr) and may share
// that buffer with sibling editors (the sections of a splitter page). It has
// a line-number gutter, keyword colouring for ".cpp" files, a scroll bar,
// selection, undo and redo, and its commands: the clipboard, dropped text,
// a context menu, find and replace, save, save as and print.
//
// The editor answers MSG_MLTextLoad and MSG_MLTextStore in place of the
// plain multi-line messages, which it leaves unanswered.

#include <cstdint>

#include <basekit.h>

#include "basekit/protocol/PSheetMsgs.h"
#include "basekit/protocol/ProjectMsgs.h"
#include "panekit/controls/IMLTextCtl.h"
#include "panekit/controls/ITxBfr.h"
#include "panekit/core/Export.h"

// Control messages the editor answers or sends.
enum : uint32_t {
    MSG_CtlSetFilePath = 16696,     // wide path: the editor's file, path macros expanded
    MSG_CtlGetFilePath = 16697,     // -> the path text
    MSG_CtlGetTooltipText = 16698,  // -> the tooltip text or 0
    MSG_CtlDoAction = 16733,        // MSGS_CtlDoAction*: runs a named action
};

// A project that takes over an editor's saves.
enum : uint32_t {
    MSG_ProjectSet = 0x3FFF00CD,       // IMObject* project, to an editor
    MSG_ProjectGet = 0x3FFF00CE,       // to an editor -> the project
};

// Its timers (ids of the timer manager, intervals in milliseconds).
enum : uint32_t {
    kTextEditScrollTimer = 10,
    kTextEditMenuTimer = 11,
};
inline constexpr uint32_t kTextEditScrollMs = 16;
inline constexpr uint32_t kTextEditMenuMs = 300;

// The context menu's popup ids.
enum : uint32_t {
    kTextEditMenuNoSel = 100,
    kTextEditMenuSel = 101,
};

struct MSGS_CtlDoAction {
    const char16_t* action;   // "PRINT", "SAVE", "SAVELNX", "SAVEAS", "FIND", "FINDNEXT", "REPLACE"
    void* data;
};

struct MSGS_ProjectSaveFile {
    IStr* path;
    IStr* text;
};

// The editor's view. The typed wrappers name the editor's meaning of each id.
class PANEKIT_API ITextEdit : public IMLTextCtl {
public:
    ITextEdit(IMObject* parent, uint32_t id) : IMLTextCtl(parent, id) {}

    void CtlSetFilePath(const char16_t* path) { Msg(MSG_CtlSetFilePath, const_cast<char16_t*>(path)); }
    const char16_t* CtlGetFilePath() { return static_cast<const char16_t*>(Msg(MSG_CtlGetFilePath, nullptr)); }
    void CtlDoAction(const char16_t* action)
    {
        MSGS_CtlDoAction m{action, nullptr};
        Msg(MSG_CtlDoAction, &m);
    }
    void PSSetSection(int32_t section) { Msg(MSG_PSSetSection, MsgResult(section)); }
    // A new editor on the same buffer and path, a child of this one until
    // its taker moves it.
    IControl* PSCloneSection() { return static_cast<IControl*>(Msg(MSG_PSCloneSection, nullptr)); }
    int32_t PSSectionMinHeight() { return MsgI32(Msg(MSG_PSSectionMinHeight, nullptr)); }
    void ProjectSet(IMObject* project) { Msg(MSG_ProjectSet, project); }
    IMObject* ProjectGet() { return static_cast<IMObject*>(Msg(MSG_ProjectGet, nullptr)); }
};

// An editor with a buffer of its own (cell size 16) and an empty path, made
// as the last child of the parent (which owns it); it takes the keyboard
// focus. Null without a parent or a location.
PANEKIT_API ITextEdit* MakeTextEdit(IControl* parent, uint32_t id, const CTRLLOC* loc);
// An editor sharing the buffer (one more reference) with a copy of the
// path; it leaves the focus where it is. Null without a parent, a location
// or a buffer of TXCELLs.
PANEKIT_API ITextEdit* MakeTextEdit(IControl* parent, uint32_t id, const CTRLLOC* loc, ITxBfr* buffer, IStr* path);
