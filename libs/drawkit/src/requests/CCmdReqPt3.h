#pragma once
// "$REQPT3": one 3-D point for the running command. With depth on in the
// document, the first click fixes a point on the view plane and a second
// step takes its depth along the view's axis: a click in another view, a
// typed number, or Enter for the last depth.

#include "requests/CCmdReqPoint.h"

class CCmdReqPt3 : public CCmdReqPoint {
public:
    CCmdReqPt3();

private:
    void* OnCmdMouse(MSGP) override;
    // In the depth step the depth prompt, an empty Enter takes the depth
    // offered and the cursor is the depth line.
    void* OnCmdRestore(MSGP) override;
    void* OnCmdBreak(MSGP) override;
    void* OnCmdDrawCsr(const MSGS_CmdDrawCsr* d) override;
    // The first click with depth on: true when the depth step began.
    bool BeginDepth();
    // Puts the converted point onto the depth line; false when the view
    // under the mouse looks along it.
    bool OntoDepthLine();

    enum Phase : uint32_t { kNormal = 0, kDepth = 1 };

    GPOINT3D m_depthDir{};
    GLINE3D m_depthLine{};
    GLINE3D m_mouseRay{};
    GPOINT3D m_depthBase{};
    GPOINT3D m_depthPt{};
    double m_depthT = 0.0;
    uint32_t m_phase = kNormal;

    // The depth the last 3-D point took, offered by the next depth prompt.
    static double s_lastDepth;
};

IMObject* StartCmdReqPt3();
