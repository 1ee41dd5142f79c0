#pragma once
// What the requests that read one typed number share ("$REQINT",
// "$REQDBL", "$REQBRNG", "$REQAWID"): an immediate command typed runs and
// the request waits, anything else is scanned as the request's kind, and
// no value, Enter or the right button end it without one.

#include "requests/CCmdReq.h"

class CCmdReqValue : public CCmdReq {
protected:
    // How a request of this kind reads and hands over its value. A double
    // goes into store, turned from degrees to radians when asked; without a
    // store the value is one integer handed over in the parameter itself.
    struct Kind {
        int32_t scanKind;
        uint32_t resultMsg;
        double* store;
        bool toRadians;
    };
    explicit CCmdReqValue(const Kind& kind);

    // The typed text as a value of the request's kind; ends with the result.
    void* OnCmdText(MSGP) override;

private:
    void* OnCmdMouse(MSGP) override;
    void* OnCmdDrawCsr(const MSGS_CmdDrawCsr* d) override;   // the parent's cursor
    void* OnCmdAllowRClick(MSGP) override;                    // the right button ends it

    const Kind m_kind;
};
