#pragma once
// The macro manager behind IMacroMgr: the table of macros by name (without
// regard to case), the reader of macro text and the script error flag.

#include <string>
#include <string_view>

#include "basekit/core/MsgVocab.h"
#include "drawkit/script/IMacroMgr.h"

class INameTree;
class IStr;

class CMacroMgr : public IMacroMgr {
public:
    CMacroMgr();
    ~CMacroMgr() override;

    bool IsUsable() const { return m_table && m_name && m_body; }
    void* Msg(MSGDISPATCH) override;

private:
    void* OnParse(MSGP);
    void* OnLoadFile(MSGP);
    void* OnRegisterCmds();
    void* OnRun(MSGP);
    void* OnLoadDefault();

    bool Parse(std::u16string_view text);
    bool ReadBlock(std::u16string_view rest, std::u16string_view& text);
    void StoreBody();
    // Reads an existing file's text; false (and nothing read) when it cannot.
    bool ReadFile(const std::u16string& path, std::u16string& text);

    INameTree* m_table;   // macro name -> body (IStr), owned
    IStr* m_name;         // the name of the block being read
    IStr* m_body;         // the body being built; handed to the table at ENDM
    bool m_error = false;
};
