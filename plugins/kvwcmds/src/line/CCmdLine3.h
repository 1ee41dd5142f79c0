#pragma once
// LINE3: LINE's chain with three-dimensional lines. It marks its undo step
// when it starts, before its first request, so a document that refuses
// lines leaves that step empty; an empty step changes nothing when undone.

#include <drawkit.h>

class CCmdLine3 : public CCmd {
public:
    CCmdLine3();

    void* Msg(MSGDISPATCH) override;

private:
    void* OnCmdRestore();
    void* OnCmdDrawCsr(MSGP);
    void* OnPoint(MSGP);
    void OnFirstPoint(const GPOINT3D& p);
    void OnNextPoint(const GPOINT3D& q);

    int32_t state = 0;             // 0 the first point, 1 a next point
};

// Registered under "LINE3": the undo step marked, the command waiting for
// its first point.
IMObject* StartCmdLine3();
