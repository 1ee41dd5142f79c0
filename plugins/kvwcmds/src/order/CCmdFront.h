#pragma once
// FRONT, BACK, ABOVE and BELOW: the picked objects change their place in
// their list, and with it the order in which a view draws them (an object
// later in its list covers the ones before it). FRONT puts them at the end
// of the first member's list, BACK at its start, ABOVE right after and
// BELOW right before a reference object the user picks next. The members
// end up side by side in the order of the set.
//
// The objects are relinked, not copied: the moves leave nothing for undo to
// take back, although the command opens an undo step when it starts.

#include <cstdint>

#include <drawkit.h>

class CCmdFront final : public CEditCmd {
public:
    enum Kind : int32_t {
        kFront = 0,
        kBack = 1,
        kAbove = 2,
        kBelow = 3,
    };

    CCmdFront(IMObject* document, Kind kind);
    ~CCmdFront() override;

private:
    void* OnCmdSelSet(MSGP) override;
    void* OnCmdEnt(MSGP) override;

    // Moves every member of the selection, in the set's order.
    void MoveMembers();
    void Redraw();

    IMObject* m_doc;                  // not held: a closing document ends the command
    ISelSet* m_selection = nullptr;   // owned
    IMObject* m_reference = nullptr;  // not held; used while the command handles the pick
    Kind m_kind;
};

IMObject* StartCmdFront();
IMObject* StartCmdBack();
IMObject* StartCmdAbove();
IMObject* StartCmdBelow();
