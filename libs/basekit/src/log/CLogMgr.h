#pragma once
// The log manager: the log of the run, the current line and the target file.

#include <cstdint>
#include <string>

#include "basekit/core/MsgVocab.h"
#include "basekit/log/ILogMgr.h"

class IStr;

class CLogMgr : public IMObject {
public:
    CLogMgr();
    ~CLogMgr() override;

    void* Msg(MSGDISPATCH) override;

private:
    void* OnText(MSGP);
    void* OnInt(MSGP);
    void* OnDbl(MSGP);
    void* OnLine(MSGP);
    void* OnStr(MSGP);
    void* OnToObj(MSGP);

    void ReadTarget();
    // Ends the current line as the table says and takes it into the log.
    void Emit(bool lineEnd);
    // A line of a label, a value and CR LF.
    void Begin(const char16_t* label);

    bool m_on = true;
    IStr* m_log;
    IStr* m_line;
    std::u16string m_target;
    int m_fd = -1;                 // the target, opened once for appending
    bool m_opened = false;         // the open was tried (it may have failed)
};
