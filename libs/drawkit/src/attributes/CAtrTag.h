#pragma once
// The tag attribute (kind 5): a named value kept with the owner entity, found
// by name through the object tree's tag search.

#include "attributes/CAttribute.h"

class CAtrTag : public CAttribute {
public:
    explicit CAtrTag(IMObject* owner);
    ~CAtrTag() override;

    void* Msg(MSGDISPATCH) override;

    void* OnSetName(MSGP);
    void* OnSetValue(MSGP);
    void* OnMatch(MSGP);

protected:
    const char16_t* KindName() const override { return u"Tag"; }
    uint32_t BodySize() const override;
    void WriteBody(uint8_t** cursor) const override;
    bool ReadBody(AtrReader& in) override;
    void ListText(IStr* out) override;
    void EnumFields(MDPARM* parm, IMObject* mdm) override;
    CAttribute* MakeEmpty(IMObject* owner) const override;
    void CopyFrom(const CAttribute& source) override;

private:
    IStr* m_name;
    IStr* m_value;
    uint8_t m_flag = 0;
};
