#pragma once
// SYMREF, SYMREFM and INSSYM: references to a symbol definition are placed
// one after the other while the symbol's outline follows the cursor (the
// dynamic tracker turns cursor moves, Shift, Ctrl and the arrow keys into
// the placement matrix); an empty Enter ends the placing. The symbol is
// named by the user (in any letter case) or picked in the symbol dialog;
// SYMREFM and INSSYM also ask for a scale and a bearing, which the outline
// starts with.
//
// It stands on CCmd's handlers alone: each reference is made whole at its
// click, given its id and drawn at once, with the run's first undo mark at
// the start, rather than built in slot 103 and handed over as the drawing
// rung does; what follows the cursor is the definition's outline, not an
// object under construction.

#include <cstdint>

#include <drawkit.h>

class CCmdSymRef final : public CCmd {
public:
    explicit CCmdSymRef(bool asksScale);
    ~CCmdSymRef() override;

    void Begin();

private:
    void* OnOther(MSGDISPATCH) override;
    void* OnCmdText(MSGP) override;
    void* OnCmdRestore(MSGP) override;
    void* OnAbort(MSGP) override;
    void* OnCmdBreak(MSGP) override;
    void* OnCmdDrawCsr(const MSGS_CmdDrawCsr* m) override;
    void* OnCmdGPoint3(MSGP) override;
    void* OnCmdDbl(MSGP) override;
    void* OnCmdBrng(MSGP) override;
    void* OnMatrix(MSGP);
    void* OnPicked(MSGP);
    // After the symbol is known: the scale, or the placing at once.
    void Continue();
    void StartPlacing();

    int32_t m_state = 0;               // 0 name, 1 scale, 2 bearing, 3 placing
    IStr* m_name = nullptr;            // owned
    GPOINT3D m_last{};
    double m_scale = 1.0;
    double m_bearing = 0.0;
    IMObject* m_def = nullptr;         // not held
    IDialog* m_picker = nullptr;       // the open symbol dialog
    TMATD m_matrix{};
    IDynTrak* m_tracker = nullptr;     // owned
    uint8_t m_asksScale;
};

IMObject* StartCmdSymRef();
IMObject* StartCmdSymRefM();
