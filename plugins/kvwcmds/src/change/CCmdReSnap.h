#pragma once
// RESNAP: the key points of every picked object move onto the document's
// current grid. Each object is replaced by a copy that takes its place and
// id and hands its points to the grid, so that the change is one undo step.

#include <drawkit.h>

class CCmdReSnap final : public CEditCmd {
public:
    explicit CCmdReSnap(IMObject* document);
    ~CCmdReSnap() override;

private:
    void* OnCmdSelSet(MSGP) override;
    void* OnOther(MSGDISPATCH) override;
    void* OnEachMember(MSGP);

    IMObject* m_doc;                  // not held
    ISelSet* m_selection = nullptr;   // owned
    IMObject* m_grid = nullptr;       // not held
};

IMObject* StartCmdReSnap();
