#pragma once
// The shell services of the window manager (slot 3): launchers on the
// desktop and in the applications menu, the document types the desktop opens
// and prints with this program, opening files and web addresses with the
// user's own programs, reading internet shortcut files, the icon of a file
// and saving the picture of a window. Callers send the ids below to the
// window manager, which passes them on unchanged; every one answers 0 except
// MSG_WinMgrGetFileIcon.
//
// A launcher is a desktop entry file "name.desktop"; a document type is a
// shared MIME-info package file and a desktop entry that names the type and
// offers an open and a print action (the program is started with "/P" and
// the file to print). Helper programs run from an argument vector, never
// through a shell.

#include <cstdint>

#include <basekit.h>

#include "basekit/protocol/WinMgrMsgs.h"
#include "panekit/window/IWinMgr.h"   // MSG_WinMgrSaveScreenPng

// The room the caller of MSG_WinMgrResolveShortcut gives, its 0 included: a
// target that does not fit is refused and the room is left as it was.
constexpr uint32_t kShellResolveRoom = 260;

struct MSGS_WinMgrMakeShortcut {
    const char16_t* linkPath;      // the launcher file to write
    const char16_t* description;   // its shown name; null or empty: the file's own name
    const char16_t* target;        // the program to start
    const char16_t* arguments;     // or null; split at blanks, double quotes group
};

struct MSGS_WinMgrNamedShortcut {
    const char16_t* name;          // one file-name part (no "/", "\", ".."), or a file path for 14860
    const char16_t* target;        // a path spec, expanded; unused on removal
};

struct MSGS_WinMgrFileType {
    const char16_t* extension;     // ".kvdwg" (the dot may be left out)
    const char16_t* typeName;      // letters, digits and ".", "+", "-"
    const char16_t* program;       // the program the desktop starts
};

struct MSGS_WinMgrUninstall {
    const char16_t* name;
    uint32_t word;
    const char16_t* command;
};

struct MSGS_WinMgrResolveShortcut {
    const char16_t* path;
    char16_t* out;                 // kShellResolveRoom units
};

struct MSGS_WinMgrSaveScreenPng {
    IMObject* window;              // or null: the window under the mouse
    uint32_t word;
};
