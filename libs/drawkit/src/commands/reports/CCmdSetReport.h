#pragma once
// What COUNT and LIST share: each runs the selection request, takes every
// picked member as the report walk hands it over, then writes and shows its
// report and ends. Each says only what it does with a member and how its
// report is written.
//
// It stands on CCmd's handlers alone: it neither builds a drawing object
// from points nor changes picked objects in one undo step, so no rung above
// CCmd fits it.

#include <drawkit.h>

class CCmdSetReport : public CCmd {
public:
    // Runs the selection request.
    void Begin();

protected:
    CCmdSetReport();

    // One picked member, never null.
    virtual void TakeMember(IDbObject* member) = 0;
    // Writes what the members gave and shows it.
    virtual void WriteReport() = 0;

private:
    void* OnOther(MSGDISPATCH) override;
    void* OnCmdSelSet(MSGP) override;
    void* OnEachMember(MSGP);
};
