#pragma once
// The gradient editor: one settings grid where the direction, the colour
// type and the transfer function are picked from lists and the two colours
// and the second style id are typed; the style's own id is shown only. The
// grid is built once: a typed cell keeps its text as typed.

#include <cstdint>

#include "dialogs/CDlgFSEdit.h"
#include "drawkit/geoproc/IFStyleIB.h"

class IDataGridCtl;

class CDlgFSEditGradient : public CDlgFSEdit {
public:
    static constexpr uint32_t kLayout = 127;

    // One pick list: its entries, the value each stands for (kNoChange:
    // none), the field of the record it sets, and its selector id.
    static constexpr uint32_t kNoChange = 0xFFFFFFFF;
    struct Choice {
        uint32_t row;
        uint32_t selector;
        const char16_t* list;        // entries, each ended by a zero unit, then an empty one
        const uint32_t* values;
        uint32_t count;
        uint32_t FSTYLEREC_GRADIENT::*field;
    };

    CDlgFSEditGradient(IMObject* owner, IFStyleIB* style);

    // The entry text that stands for the value, or "???" when none does.
    static const char16_t* ValueName(const Choice& c, uint32_t value);

private:
    void FillOwn() override;
    void* OnOther(MSGDISPATCH) override;
    void* OnCellChanged(MSGP);
    void* OnMenuChoice(MSGP);

    FSTYLEREC_GRADIENT* Rec() const { return static_cast<FSTYLEREC_GRADIENT*>(Record()); }
    void OpenChoice(const Choice& c);
    void StoreNumber(uint32_t row);

    uint8_t m_built = 0;
};
