#pragma once
// The code-tools service behind ICodeTools.

#include "basekit/codetools/ICodeTools.h"
#include "basekit/core/MsgVocab.h"
#include "basekit/strings/IStr.h"

class CCodeTools final : public ICodeTools {
public:
    // Makes the service and stores it in slot 57; null when memory runs out.
    static CCodeTools* Make();
    ~CCodeTools() override;

    void* Msg(MSGDISPATCH) override;

private:
    CCodeTools(IStr* scratch, IStr* line);

    void* OnFindClass(MSGP);
    void* OnWalkClass(MSGP);
    void* OnReadDoc(MSGP);
    void* OnFindSection(MSGP);
    void* OnModuleOf(MSGP);
    void* OnReadLine(MSGP);
    void* OnMatchAt(MSGP);
    void* OnMatchWord(MSGP);
    void* OnFindOnLine(MSGP);
    void* OnReadToken(MSGP);
    void* OnParseSignature(MSGP);
    void* OnSigToStruct(MSGP);

    // The line and token messages go to the service in slot 57, so that a
    // service put there in this one's place is the one asked.
    uint32_t ReadLine(const char16_t** cursor, IStr* out, bool skipBlanks);
    bool FindOnLine(const char16_t** cursor, const char16_t* text);
    char16_t ReadToken(const char16_t** cursor, IStr* out);
    bool MatchAt(const char16_t** cursor, const char16_t* text);
    void* SendSelf(uint32_t id, void* parm);

    IStr* m_scratch;              // search patterns and group titles
    IStr* m_line;                 // comment lines being read
    FGRPENTRY* m_found = nullptr; // the entry of the last class found
};
