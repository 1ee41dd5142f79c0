#pragma once
// What the 2-D and the 3-D point request share: a mouse position turned
// into a world point and snapped by one source (the cursor tracker, else
// the drawing object under the cursor, else the grid), typed points
// (absolute, "@" relative, "<" polar, one number, a modifier keyword), the
// cursor and the coordinate display, and the ending with the point.

#include "requests/CCmdReq.h"

class CCmdReqPoint : public CCmdReq {
protected:
    explicit CCmdReqPoint(bool is3d);


    // Mouse steps: ignored without an overlay engine, pan and zoom first,
    // a leave takes the cursor away. True when the event goes on.
    bool MouseGoesOn(MOUSEPKT* pkt);
    // The device position as a world point in m_pt.
    void ConvertMouse(const MOUSEPKT* pkt);
    // The one snap that applies to m_pt, then the notify object.
    void SnapAndNotify(MOUSEPKT* pkt);
    // A move shows coordinates and cursor; a press ends. True when the
    // request ended.
    bool OnMoveOrPress(const MOUSEPKT* pkt, bool pressAccepts);
    // The click is in another document than the command's container.
    static bool InOtherDocument();

    // What both point requests answer alike: a typed point, word or
    // immediate command; a point modifier's point; the cursor with the
    // attach marks of the object under it.
    void* OnCmdText(MSGP) override;
    void* OnCmdModResult(MSGP) override;
    void* OnCmdDrawCsr(const MSGS_CmdDrawCsr* d) override;

    // m_pt becomes the last point and the result.
    void* Accept();
    void* AcceptPoint(const GPOINT3D& pt);

    GPOINT3D m_pt{};                 // the cursor point, and the result
    // The entity attach found for the move under way (maybe none), kept
    // while that move draws the cursor so that it is hit-tested once.
    IMObject* m_moveHit = nullptr;
    bool m_moveHitKnown = false;

private:
    const bool m_is3d;
};
