#pragma once
// The event attribute: a click on its entity, a double click or a drop runs
// its action. An event that came from outside (read from a stored record)
// is untrusted: before it opens, starts or runs anything outside the drawing
// the user is asked, unless the drawing's events were allowed already.

#include <cstdint>

#include "attributes/CAttribute.h"
#include "drawkit/attributes/IAtrEvent.h"

class CAtrEvent : public CAttribute {
public:
    explicit CAtrEvent(IMObject* owner);
    ~CAtrEvent() override;

    void* Msg(MSGDISPATCH) override;

    void* OnSetText(MSGP);
    void* OnSetLabel(MSGP);
    void* OnTooltipText(MSGP);
    void* OnSetData(MSGP);
    void* OnPerform(MSGP);
    void* OnEdit();
    void* OnSetTrusted(MSGP);

    // Runs the action without asking: for trusted events, allowed drawings
    // and the user's Allow.
    void* RunAction(void* parm);

    // The rule of the event type: a move or copy to the container runs when
    // something is dropped, whatever click it was made for.
    static uint32_t RuledType(uint32_t event, uint32_t action);

protected:
    const char16_t* KindName() const override { return u"Event"; }
    uint32_t BodySize() const override;
    void WriteBody(uint8_t** cursor) const override;
    bool ReadBody(AtrReader& in) override;
    bool ReadOldBody(AtrReader& in) override { return ReadBody(in); }
    void ListText(IStr* out) override;
    const char16_t* HeadingKey() const override { return u"event_atr"; }
    const char16_t* HeadingValue() const override;
    const char16_t* HeadingDisplay() const override;
    void EnumFields(MDPARM* parm, IMObject* mdm) override;
    CAttribute* MakeEmpty(IMObject* owner) const override;
    void CopyFrom(const CAttribute& source) override;

private:
    // Asks the user before an untrusted event reaches outside the drawing.
    void AskToRun(IMObject* doc);

    MSGS_AtrEventData m_data{};
    // Made or edited here; never stored.
    bool m_trusted = true;
};

// The container events: the Drop Receive event (found or new) moves dropped
// objects in, a new Double_Click event opens the container.
void AddContainerEvents(IEntity* owner);
