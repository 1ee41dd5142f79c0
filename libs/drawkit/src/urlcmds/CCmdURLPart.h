#pragma once
// URLPART: asks for a URL, fetches it into the cache folder, loads it as a
// part (a drawing without a window) and inserts the part's objects into the
// current drawing at every point the user gives, each insertion its own undo
// step, until Esc or an empty Enter. The dynamic tracker places the part
// under the cursor (moved, turned and scaled); with its "Group parts on
// insertion" on, each insertion is gathered into one new group.

#include "urlcmds/CCmdUrlFetch.h"

class IDynTrak;

class CCmdURLPart : public CCmdUrlFetch {
public:
    explicit CCmdURLPart(IMObject* doc);
    ~CCmdURLPart() override;

private:
    void* OnOther(MSGDISPATCH) override;
    enum State : uint32_t { STATE_URL = 0, STATE_PLACING = 1 };

    void* OnCmdRestore(MSGP) override;
    void* OnReply(MSGP);
    void* OnCmdGPoint3(MSGP) override;
    void* OnMatrixChanged(MSGP);
    void* OnCmdDrawCsr(const MSGS_CmdDrawCsr* m) override;
    void* OnAbort(MSGP) override;
    // Runs the point request with the tracker following the mouse from the
    // origin.
    void AskPoint();
    void Insert(const GPOINT3D& at);
    // The part's top-level objects, in list order.
    template <class Fn>
    void ForEachPartObject(Fn fn);

    uint32_t m_state = STATE_URL;
    TMATD m_matrix{};
    ObjRef<IMObject> m_part;   // the loaded part document
    IDynTrak* m_tracker = nullptr;   // owned
};
