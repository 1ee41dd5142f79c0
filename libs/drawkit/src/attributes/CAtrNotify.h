#pragma once
// The notify list (kind 2): sits below an entity that others depend on and
// holds the ids of the entities to tell when it changes. It lasts while it
// holds ids: a send that finds none of its objects ends it.

#include "attributes/CAttribute.h"

class CAtrNotify : public CAttribute {
public:
    explicit CAtrNotify(IMObject* owner);
    ~CAtrNotify() override;

    void* Msg(MSGDISPATCH) override;

    void* OnAddId(MSGP);
    void* OnRemoveId(MSGP);
    void* OnSend(MSGP);
    void* OnAddLinked(MSGP);

protected:
    const char16_t* KindName() const override { return u"Notify_List"; }
    uint32_t BodySize() const override;
    void WriteBody(uint8_t** cursor) const override;
    bool ReadBody(AtrReader& in) override;
    void ListText(IStr* out) override;
    bool HeadingNamesSelf() const override { return false; }
    uint32_t HeadingFlags() const override { return kHeadingFlagsList; }
    void EnumFields(MDPARM* parm, IMObject* mdm) override;
    CAttribute* MakeEmpty(IMObject* owner) const override;
    void CopyFrom(const CAttribute& source) override;

private:
    uint32_t Count() const { return m_ids ? m_ids->ArrayCount() : 0; }
    uint32_t* Ids() const { return m_ids ? static_cast<uint32_t*>(m_ids->ArrayData()) : nullptr; }
    // The object of an id in the owner's document, or null.
    IMObject* Lookup(uint32_t id);

    static constexpr uint32_t kHeadingFlagsList = MDF_READONLY;

    IArray* m_ids;
};
