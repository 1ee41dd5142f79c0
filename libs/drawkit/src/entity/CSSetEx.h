#pragma once
// The selection set behind ISelSetEx: the wrapped set, the kept set of
// replacements and the transform of a move or copy in progress.

#include "basekit/core/MsgVocab.h"
#include "drawkit/entity/ISelSetEx.h"

class CSSetEx : public ISelSetEx {
public:
    CSSetEx(IMObject* doc, ISelSet* set);
    ~CSSetEx() override;
    CSSetEx(const CSSetEx&) = delete;
    CSSetEx& operator=(const CSSetEx&) = delete;

    void* Msg(MSGDISPATCH) override;

private:
    void* OnDragStart();
    void* OnDragDraw(MSGP, bool keepFlags);
    void* OnApplyAll(MSGP, uint32_t perMember);
    void* OnMoveOne(MSGP);
    void* OnCopyOne(MSGP);
    void* OnDragEnd();
    void* OnDeselectAll();
    void* OnEraseAll();
    void* OnRestoreKept(MSGP);
    void* OnEraseKeep(MSGP);
    void* OnWrapped(MSGDISPATCH);

    // Calls f for each member from the first up to the first empty slot.
    template <class F>
    void Walk(ISelSet* set, F f);
    void Collect(IMObject* receiver);
    void EmptyKept();
    void TransformCopy(IMObject* member, bool insert);
    static void SetVisRefTree(IMObject* o, bool on);
    static void RedrawAll();

    IMObject* m_doc;              // borrowed
    ISelSet* m_set;               // owned
    ISelSet* m_kept = nullptr;    // owned; made on first use
    TMATD* m_xform = nullptr;     // the caller's, during a move or copy
};
