#pragma once
// GOTO, IFP, IFN, IFZ and IFERR: a script's jumps. GOTO asks for a label
// and jumps to it; IFP, IFN and IFZ first ask for a number and jump when it
// is positive, negative or zero; IFERR jumps when the last variable command
// set the script error flag. An empty answer ends them without a jump.
//
// It stands on CCmd's handlers alone: it neither builds a drawing object
// from points nor changes picked objects in one undo step, so no rung above
// CCmd fits it.

#include <drawkit.h>

class CCmdMacros : public CCmd {
public:
    enum Kind : int32_t {
        kGoto = 0,
        kIfPositive = 1,
        kIfNegative = 2,
        kIfZero = 3,
        kIfError = 4,
    };

    explicit CCmdMacros(Kind kind);

    // Runs the first request; the command is current from then on.
    void Begin();

private:
    void* OnCmdText(MSGP) override;
    void* OnCmdRestore(MSGP) override;
    void* OnCmdBreak(MSGP) override;
    void* OnCmdDbl(MSGP) override;

    // Whether the label is to be jumped to.
    bool Holds() const;

    Kind m_kind;
    double m_value = 0.0;
};

// The start functions the macro manager registers.
IMObject* StartCmdGoto();
IMObject* StartCmdIfP();
IMObject* StartCmdIfN();
IMObject* StartCmdIfZ();
IMObject* StartCmdIfErr();
