#pragma once
// GW, GL, GP, GDIST, GV, GN, GBRNG, GAWID, GSSET and GE: ask for a script
// variable's name, then for a value of the command's kind, and keep the
// value as text under that name in the script manager. An empty answer to
// a value (GW and GL aside) sets the script error flag, which IFERR reads.
//
// It stands on CCmd's handlers alone: it neither builds a drawing object
// from points nor changes picked objects in one undo step, so no rung above
// CCmd fits it.

#include <drawkit.h>

class CCmdGetVars : public CCmd {
public:
    // The kinds, in the order the value requests are numbered.
    enum Kind : int32_t {
        kAskName = 1,   // the state while the name is asked for
        kWord = 2,      // GW
        kLine = 3,      // GL
        kPoint = 4,     // GP
        kValue = 5,     // GV
        kDistance = 6,  // GDIST
        kBearing = 7,   // GBRNG
        kAngle = 8,     // GAWID
        kSelSet = 9,    // GSSET
        kEntity = 10,   // GE
        kInteger = 11,  // GN
    };

    explicit CCmdGetVars(Kind kind);
    ~CCmdGetVars() override;

    bool IsUsable() const { return m_name && m_value; }
    // Runs the name request; the command is current from then on.
    void Begin();

private:
    void* OnOther(MSGDISPATCH) override;
    void* OnCmdText(MSGP) override;
    void* OnCmdRestore(MSGP) override;
    void* OnCmdBreak(MSGP) override;
    void* OnCmdDrawCsr(const MSGS_CmdDrawCsr* d) override;
    void* OnCmdGPoint2(MSGP) override;
    void* OnAbort(MSGP) override;
    void* OnCmdDbl(MSGP) override;
    void* OnCmdDist(MSGP) override;
    void* OnCmdBrng(MSGP) override;
    void* OnCmdAWid(MSGP) override;
    void* OnNumber(uint32_t id, MSGP);
    void* OnCmdInt(MSGP) override;
    void* OnCmdSelSet(MSGP) override;
    void* OnEachMember(MSGP);
    void* OnCmdEnt(MSGP) override;

    // Stores the value under the name and ends the command.
    void* StoreAndEnd();
    // Sets the script error flag and ends the command.
    void* FailAndEnd();

    IStr* m_name;
    IStr* m_value;
    int32_t m_state = kAskName;
    Kind m_kind;
};

// The start functions the macro manager registers.
IMObject* StartCmdGW();
IMObject* StartCmdGL();
IMObject* StartCmdGP();
IMObject* StartCmdGDist();
IMObject* StartCmdGV();
IMObject* StartCmdGN();
IMObject* StartCmdGBrng();
IMObject* StartCmdGAWid();
IMObject* StartCmdGSSet();
IMObject* StartCmdGE();
