#pragma once
// A drawing-object record of a type that no class of this plug-in reads.
// The record is kept byte for byte, frame included, and written back as it
// came into a file whose common fields are laid out as its own were, so
// that a drawing passes through without loss. Into a file of another
// layout the common fields, which were read, are written fresh in that
// layout before the kept body: the record's bytes would otherwise be read
// there as other fields.

#include <cstdint>
#include <vector>

#include "base/CKvwEntity.h"
#include "basekit/protocol/ObjKinds.h"

class CKvwUnknown : public CKvwEntity {
public:
    CKvwUnknown(IMObject* doc, uint32_t type);

    void* Msg(MSGDISPATCH) override;

private:
    void* OnReadRec(MSGP);
    void* OnWriteRec(MSGP);
    void* OnRecSize(MSGP);
    void* OnListText(MSGP);
    bool SameLayout(uint32_t out) const;

    std::vector<uint8_t> m_data;
    size_t m_bodyAt = 0;            // where the kept body begins in m_data
    uint32_t m_type;
    uint32_t m_storedVersion = 0;
};
