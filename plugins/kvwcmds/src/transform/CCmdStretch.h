#pragma once
// STRETCH and QSTRETCH: the points of the objects that a window touches
// move, and only those inside the window: the user gives two corners and a
// destination, and every object found is replaced by a copy whose points
// inside the window have moved by the distance from the second corner to
// the destination. While the destination is sought the found objects are
// hidden and stretched copies follow the cursor; each cursor move's copies
// are thrown away within that move. The run is one undo step; Esc or an
// empty Enter rolls it back.
//
// The command is the collector its copies hand their points to
// (MSG_GridSnap2 / MSG_GridSnap3): it moves those inside the window.

#include <cstdint>
#include <vector>

#include <drawkit.h>

class CCmdStretch final : public CEditCmd {
public:
    CCmdStretch();
    ~CCmdStretch() override;

private:
    void* OnCmdRestore(MSGP) override;
    void* OnCmdDrawCsr(const MSGS_CmdDrawCsr* m) override;
    void* OnCmdGPoint3(MSGP) override;
    void* OnAbort(MSGP) override;
    void* OnOther(MSGDISPATCH) override;
    void* OnCollectKept(MSGP);
    void* OnPoint2(MSGP);
    void* OnPoint3(MSGP);
    void OnSecondCorner(const GPOINT3D& p);
    void OnDestination(const GPOINT3D& p);
    // The objects of the list the window touches, into pSetEx; a hit
    // object is taken whole, a missed one's children are searched.
    void PickIn(IDbEnumObj* walk, IGeoProc* pick, int depth);
    bool Inside(double x, double y) const;

    IMObject* pDoc = nullptr;        // not counted
    ISelSetEx* pSetEx = nullptr;     // owned
    IMObject* pCsrView = nullptr;    // the view under the mouse at the last cursor message, not counted
    GPOINT3D ptWinMin{};
    GPOINT3D ptWinMax{};
    GPOINT3D ptBase{};
    GPOINT3D ptTo{};
    GPOINT3D vDelta{};
    // While a cursor move's copies are made: they are free copies, and the
    // ids they took are given back once the move has drawn them.
    bool m_preview = false;
    std::vector<uint32_t> m_previewIds;
};

IMObject* StartCmdStretch();
IMObject* StartCmdQStretch();
