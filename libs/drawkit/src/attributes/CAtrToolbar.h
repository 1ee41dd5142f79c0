#pragma once
// The toolbar attribute (kind 6): names the owner entity as the contents of
// a tool window of the given size, found by name through the object tree's
// toolbar search.

#include "attributes/CAttribute.h"

class CAtrToolbar : public CAttribute {
public:
    explicit CAtrToolbar(IMObject* owner);
    ~CAtrToolbar() override;

    void* Msg(MSGDISPATCH) override;

    void* OnSetName(MSGP);
    void* OnMatch(MSGP);

protected:
    const char16_t* KindName() const override { return u"Toolbar"; }
    const char16_t* TypeName() const override { return u"Toolbar"; }
    uint32_t BodySize() const override;
    void WriteBody(uint8_t** cursor) const override;
    bool ReadBody(AtrReader& in) override;
    void ListText(IStr* out) override;
    void EnumFields(MDPARM* parm, IMObject* mdm) override;
    CAttribute* MakeEmpty(IMObject* owner) const override;
    void CopyFrom(const CAttribute& source) override;

private:
    IStr* m_name;
    uint32_t m_width;
    uint32_t m_height;
};
