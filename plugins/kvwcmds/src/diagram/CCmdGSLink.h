#pragma once
// GSLINK: connector links between drawing objects, one for each pair of
// link points the user picks. The link keeps a reference to each end (use 1
// the start, use 2 the end) and follows both objects when they change; while
// the second point is sought its loose end follows the mouse. The command
// runs on, one link after another, until Esc, an empty Enter or a pick on
// nothing ends it; links already made stay.
//
// It stands on CCmd's handlers alone: its answers are link points (an
// object and a place on it), not the points the drawing rung hands on, and
// each link is handed over unselected into the list of the object it ends
// on, where the rung selects what it hands over.

#include <cstdint>

#include <drawkit.h>
#include "basekit/protocol/ObjKinds.h"

class CCmdGSLink final : public CCmd {
public:
    CCmdGSLink();
    ~CCmdGSLink() override;

    // Asks for the first link point.
    void Start();

private:
    void* OnCmdRestore(MSGP) override;
    void* OnCmdDrawCsr(const MSGS_CmdDrawCsr* m) override;
    void* OnAbort(MSGP) override;
    void* OnCmdLinkId(MSGP) override;
    void* OnLinkId(const LINKID* link);
    // The first pick: the link made with both ends at it.
    void FirstPick(const LINKID& link);
    // The second pick: the end set, the link handed over and registered with
    // the objects it joins.
    void SecondPick(const LINKID& link);
    IMObject* Find(uint32_t id) const;

    int32_t state = 0;
    IAttribute* m_startRef = nullptr;   // owned by the link
    IAttribute* m_endRef = nullptr;     // owned by the link
    IMObject* m_first = nullptr;        // not counted
    IMObject* m_second = nullptr;       // not counted
    IMObject* m_firstDoc = nullptr;     // the document under the mouse at the first pick; not counted
};

IMObject* StartCmdGSLink();
