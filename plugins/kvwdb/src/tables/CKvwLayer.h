#pragma once
// One layer of a drawing: whether the objects on it are shown, picked and
// printed, and whether it may be deleted. Its record (LAYERREC) is read and
// changed in place by the layer pages and dialogs.

#include "tables/CKvwTableItem.h"

constexpr uint16_t kKvwLayerSub = 129;

class CKvwLayer : public CKvwTableItem {
public:
    // A layer being read: the fixed values, no number and no id yet.
    CKvwLayer(IMObject* doc, IMObject* table);
    // A new layer by name: the table's next number, registered under it,
    // a new id (protected when the number is 0 or 1).
    CKvwLayer(IMObject* doc, IMObject* table, const char16_t* name);
    ~CKvwLayer() override;

    void* Msg(MSGDISPATCH) override;

    LAYERREC& Rec() { return m_rec; }
    // Takes the texts, the layer byte and the flags of another layer's record.
    void CopyFrom(const LAYERREC& src);
    // A layer made current is always shown and unlocked.
    void MakeShown();
    // A layer the table makes in place of a missing default layer carries
    // that layer's number, protected, and is registered under it (the table
    // first drops the number it was made under).
    void TakeDefaultNumber(uint32_t number);

protected:
    uint32_t BodySize(uint32_t version) override;
    void WriteBody(CBlockWriter& out, uint32_t version) override;
    bool ReadBody(CBlockReader& in, uint32_t version) override;

private:
    void* OnDelete();
    void* OnDataChanged(MSGP);
    void Register();
    void SetFlags(uint32_t bits);
    uint32_t Flags() const;

    LAYERREC m_rec{};
};
