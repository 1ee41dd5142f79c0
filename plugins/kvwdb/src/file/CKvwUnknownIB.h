#pragma once
// A table record (type 0) of a sub-code that no class of this plug-in
// reads. Its body after the item header is kept; the header is written
// fresh in the form of the output version, and the length word always
// counts exactly the bytes written.

#include <cstdint>
#include <vector>

#include "base/CKvwEntity.h"
#include "base/CommonFields.h"

class CKvwUnknownIB : public CKvwEntity {
public:
    explicit CKvwUnknownIB(IMObject* doc);

    void* Msg(MSGDISPATCH) override;

private:
    void* OnReadRec(MSGP);
    void* OnWriteRec(MSGP);
    void* OnRecSize(MSGP);

    KVWITEMHDR m_head{};
    std::vector<uint8_t> m_data;
    uint32_t m_storedVersion = 0;
};
