#pragma once
// The tooltip attribute (kind 1): a text shown beside the mouse when it
// rests on the owner entity.

#include "attributes/CAttribute.h"

class CAtrTooltip : public CAttribute {
public:
    explicit CAtrTooltip(IMObject* owner);
    ~CAtrTooltip() override;

    void* Msg(MSGDISPATCH) override;

    void* OnSetText(MSGP);
    void* OnTooltipText(MSGP);

protected:
    const char16_t* KindName() const override { return u"Tooltip"; }
    uint32_t BodySize() const override;
    void WriteBody(uint8_t** cursor) const override;
    bool ReadBody(AtrReader& in) override;
    void ListText(IStr* out) override;
    void EnumFields(MDPARM* parm, IMObject* mdm) override;
    CAttribute* MakeEmpty(IMObject* owner) const override;
    void CopyFrom(const CAttribute& source) override;

private:
    IStr* m_text;
};
