#pragma once
// The question an untrusted event asks before it reaches outside the
// drawing. The ask box reports the user's choice to this object once; it
// keeps the event, its owner and the document until then, and lets go of
// itself after the answer.

#include <cstdint>

#include <drawkit.h>

class CAtrEvent;

class CEventAsk : public IMObject {
public:
    // Opens the ask box naming the target. False when no box could be opened,
    // in which case nothing runs.
    static bool Ask(CAtrEvent* event, IMObject* doc, const char16_t* target);

    void* Msg(MSGDISPATCH) override;

    void* OnAskResult(MSGP);

private:
    CEventAsk(CAtrEvent* event, IMObject* doc);

    ObjRef<CAtrEvent> m_event;
    ObjRef<IMObject> m_owner;
    ObjRef<IMObject> m_doc;
};
