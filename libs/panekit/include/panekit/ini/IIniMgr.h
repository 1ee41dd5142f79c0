#pragma once
// The start-up script processor (slot 10, hIniMgr). At every start the
// application runs "%AppData/korvane.ini" through ProcessIniFile: the script
// loads resource scripts, menu files and plug-ins, the documents that were
// open last time (the document set) or those it names, and the document
// named on the command line. The EXIT command has the document set written
// back with MSG_IniSaveDocSet.
//
// Script lines, one statement each; a line that is empty or starts with "//"
// in its first column is skipped, and keywords match without regard to case:
//   LOADRSC path-pattern       resource scripts ("folder/*.rsc")
//   LOADMENU path-pattern      menu files
//   LOADXP path-pattern        plug-ins
//   LOADDOC path x y w h flags a document in a window at that placement
//   DFLTDOC path x y w h flags the same, unless documents were loaded before
//   LOADDOCSET path            the document set, remembered for writing back
//   END                        the end; a script without it fails

#include <cstdint>
#include <string>

#include <basekit.h>

#include "basekit/protocol/DocMsgs.h"
#include "panekit/core/Export.h"

constexpr uint32_t MSGC_INI = 0x6400;

enum : uint32_t {
    MSG_IniProcess = 0x6401,      // const char16_t* script path: 1 ran to END, 0 failed
    MSG_IniSaveDocSet = 0x6402,   // none: 0; writes the document set
    MSG_IniGetFailure = 0x6403,   // none: const char16_t*, why the last run failed ("" after success)
};

// The document set the END of a script with a command-line document
// remembers for writing back.
constexpr char16_t kIniDocSetPath[] = u"%UserAppData/docset.ini";

class KV_EXPORT IIniMgr : public IMObject {
public:
    bool IniProcess(const char16_t* path) { return MsgBool(Msg(MSG_IniProcess, const_cast<char16_t*>(path))); }
    void IniSaveDocSet() { Msg(MSG_IniSaveDocSet, nullptr); }
    std::u16string IniFailure()
    {
        const auto* text = static_cast<const char16_t*>(Msg(MSG_IniGetFailure, nullptr));
        return text ? std::u16string(text) : std::u16string();
    }
};

// Makes the processor in slot 10 when it is empty, loads the session's UI
// document into slot 93 and runs the script; true when it reached END.
PANEKIT_API bool ProcessIniFile(const char16_t* path);
