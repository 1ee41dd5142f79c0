#pragma once
// The start-up script processor (slot 10). One run reads the whole script,
// handles it line by line and stops at END; the script text stays until the
// processor goes, the document-set path until another script names one.

#include <cstdint>
#include <string>

#include <basekit.h>

#include "panekit/ini/IIniMgr.h"

class CIniMgr : public IIniMgr {
public:
    CIniMgr() = default;
    ~CIniMgr() override;

    void* Msg(MSGDISPATCH) override;

    // The keywords of a line, numbered from 1 as the keyword parser answers.
    enum Keyword : int32_t {
        kwLoadRsc = 1,
        kwLoadMenu,
        kwLoadDoc,
        kwDfltDoc,
        kwEnd,
        kwLoadXp,
        kwLoadDocSet,
    };

    // Reads a script or document-set file that nobody but its owner, the
    // user or root, can have written; null when it is missing, refused or
    // unreadable (each logged, and the reason in *why when given). kind names
    // the files in the reason ("start-up scripts").
    static IStr* ReadOwnText(const std::u16string& path, const char16_t* kind, std::u16string* why);
    static constexpr char16_t kScriptKind[] = u"start-up scripts";
    static constexpr char16_t kDocSetKind[] = u"document sets";

private:
    // What one line asks of the run: go on, fail or stop at END.
    enum class LineResult { kNext, kFail, kEnd };

    // The state of one run.
    struct Run {
        std::u16string cmdLineDoc;   // empty: none
        bool docsSeen = false;
    };

    void* OnProcess(MSGP);
    void* OnSaveDocSet();

    LineResult HandleLine(Run& run, const char16_t* line);
    LineResult OnEnumerate(const char16_t** cursor, int32_t keyword);
    LineResult OnLoadDoc(Run& run, const char16_t** cursor, int32_t keyword);
    LineResult OnLoadDocSet(Run& run, const char16_t** cursor);
    LineResult OnEnd(const Run& run);
    static std::u16string CmdLineDoc();
    void* Failed(const std::u16string& reason);
    void* FailedAt(uint32_t lineNo, const std::u16string& line);

    IStr* m_docSetText = nullptr;   // the document set while it is applied
    std::u16string m_scriptPath;
    IStr* m_scriptText = nullptr;
    std::u16string m_docSetPath;    // remembered for MSG_IniSaveDocSet
    std::u16string m_failure;       // why the last run failed, empty after success
};

// Loads the session's UI document into slot 93 (the slot keeps one
// reference) and sets its save alert.
void IniLoadUIDoc();
