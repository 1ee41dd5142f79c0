#pragma once
// The symbol fill editor: a settings grid with the symbol's name, typed or
// picked among the drawing's symbols, its steps, scales, rotations (in
// degrees) and the sample size. A new name makes the style look its
// definition up again. A picker still open when the editor ends forgets it.

#include <cstdint>

#include "dialogs/CDlgFSEdit.h"
#include "drawkit/geoproc/IFStyleIB.h"

class CDlgFSEditSym : public CDlgFSEdit {
public:
    static constexpr uint32_t kLayout = 125;

    CDlgFSEditSym(IMObject* owner, IFStyleIB* style);
    ~CDlgFSEditSym() override;

private:
    void FillOwn() override;
    void Ending() override;
    void* OnOther(MSGDISPATCH) override;
    void* OnCellChanged(MSGP);
    void* OnButton(MSGP);
    void* OnPicked(MSGP);

    FSTYLEREC_SYMBOL* Rec() const { return static_cast<FSTYLEREC_SYMBOL*>(Record()); }
    void SetSymbolName(const char16_t* name);
    void StoreNumber(uint32_t row);
    void DropPicker();

    ObjRef<IDialog> m_picker;   // the open symbol picker, whose answer is awaited
};
