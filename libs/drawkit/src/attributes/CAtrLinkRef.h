#pragma once
// The link reference (kind 3): sits below an entity that follows a point of
// another entity of the same document; names that entity by id, the query
// that finds the point and its input, and keeps the point last found.

#include "attributes/CAttribute.h"

class CAtrLinkRef : public CAttribute {
public:
    explicit CAtrLinkRef(IMObject* owner);

    void* Msg(MSGDISPATCH) override;

    void* OnSetData(MSGP);
    void* OnGetLink(MSGP);
    void* OnGetPoint(MSGP);
    void* OnRegister();
    void* OnResolve();

    // The display name of a reference type, "" for one outside the table.
    static const char16_t* RefTypeName(uint32_t reftype);

protected:
    const char16_t* KindName() const override { return u"LinkRef"; }
    uint32_t BodySize() const override;
    void WriteBody(uint8_t** cursor) const override;
    bool ReadBody(AtrReader& in) override;
    void ListText(IStr* out) override;
    const char16_t* HeadingKey() const override { return u"linkref"; }
    bool HeadingNamesSelf() const override { return false; }
    uint32_t HeadingFlags() const override { return kHeadingFlagsLinked; }
    void EnumFields(MDPARM* parm, IMObject* mdm) override;
    CAttribute* MakeEmpty(IMObject* owner) const override;
    void CopyFrom(const CAttribute& source) override;

private:
    // The referenced entity when the owner's document still holds it.
    IMObject* Referenced();

    static constexpr uint32_t kHeadingFlagsLinked = MDF_READONLY;

    uint32_t m_useid = 0;
    LINKID m_link{};
};
