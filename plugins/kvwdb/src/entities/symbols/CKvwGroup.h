#pragma once
// The group, record type 10: a drawing object whose whole content is the
// objects of its own sub-list, which may be groups themselves. It draws,
// measures, moves, lists, snaps and copies through them; a pick that hits
// one of them picks the group, which remembers the member hit, so that a
// double or right click runs that member's event when the group has none
// of its own. While the group is selected or erased every member draws in
// its colours. Its record is the common fields alone; the members follow
// as a sub-list.

#include <cstdint>

#include <drawkit.h>

#include "base/CKvwEntity.h"
#include "basekit/protocol/ObjKinds.h"

class CKvwGroup final : public CKvwEntity {
public:
    CKvwGroup(IMObject* doc, IMObject* owner);

    void* Msg(MSGDISPATCH) override;

    // The id of the member the last hit test found, 0 for none.
    uint32_t HitChild() const { return m_hitChild; }

private:
    void* OnDraw(MSGP);
    void* OnGetExtents();
    void* OnDuplicate(MSGP);
    void* OnTransform(MSGP);
    void* OnSnapPoints(MSGP);
    void* OnReadRec(MSGP);
    void* OnWriteRec(MSGP);

    uint32_t m_hitChild = 0;
    GEXT3REC m_box{};
};

// The maker the record dispatch and MSG_DocMakeEnt call.
IMObject* MakeKvwGroup(IMObject* doc, IMObject* owner);
