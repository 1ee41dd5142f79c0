#pragma once
// The bit-pattern line-style editor: the 32 pattern bits as cells from bit
// 31 on the left, those past the valid count greyed, and the pattern, the
// valid bits, the repeats and the pattern length as typed numbers.
// "Restore" brings back the whole record of the moment the editor opened,
// the name as typed excepted.

#include <cstdint>

#include "dialogs/CDlgLSEdit.h"
#include "drawkit/docsvc/IDrawTables.h"

class CDlgLSEditBitPattern : public CDlgLSEdit {
public:
    static constexpr uint32_t kLayout = 131;
    static constexpr uint32_t kBitsId = 1603;
    static constexpr uint32_t kRestoreId = 1604;
    static constexpr uint32_t kPatternId = 1605;
    static constexpr uint32_t kValidBitsId = 1606;
    static constexpr uint32_t kRepeatsId = 1607;
    static constexpr uint32_t kLengthId = 1608;

    CDlgLSEditBitPattern(IMObject* owner, ILStyleIB* style);

private:
    void FillOwn() override;
    void Changed() override;
    void NameEntered() override;
    void* OnEnter(MSGP) override;
    void* OnButton(MSGP) override;

    LSTYLEREC0* Rec() const { return static_cast<LSTYLEREC0*>(Record()); }
    // The number typed in the field: text without digits reads as 0.
    uint32_t ReadUInt(uint32_t id) const;

    LSTYLEREC0 m_saved{};   // the record at opening; its name is the style's own
    uint32_t m_mask = 0;    // the bit editor's lock mask: the bits not used
};
