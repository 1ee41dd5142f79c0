#pragma once
// What the requests that read one typed number share ("$REQINT",
// "$REQDBL", "$REQBRNG", "$REQAWID"): an immediate command typed runs and
// the request waits, anything else is scanned as the request's kind, and
// no value, Enter or the right button end it without one.

#include "requests/CCmdReq.h"

class CCmdReqValue : public CCmdReq {
public:
    void* Msg(MSGDISPATCH) override;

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
    void* OnText(const char16_t* text);

private:
    void* OnMouse(MSGP);

    const Kind m_kind;
};
