#pragma once
// BREAK: the stretch of the picked object between two points is taken out
// (with Insert pressed an odd number of times only that stretch stays).
// After the first point the object is hidden and the pieces that would
// remain follow the cursor; the second point commits them. The command is
// the window manager's tracker while it runs, so it hears Insert first; the
// tracker it replaced is put back however it ends. The run is the one undo
// step the start marked.

#include <vector>

#include <drawkit.h>

class CCmdBreak final : public CEditCmd {
public:
    CCmdBreak();
    ~CCmdBreak() override;

private:
    // Makes the command the tracker, keeping the one it replaces.
    void OnBegin() override;
    void* OnAbort(MSGP) override;
    void* OnCmdBreak(MSGP) override;
    void* OnCmdDrawCsr(const MSGS_CmdDrawCsr* m) override;
    void* OnCmdEnt(MSGP) override;
    void* OnCmdGPoint3(MSGP) override;
    void* OnOther(MSGDISPATCH) override;
    void* OnCollectKept(MSGP);
    void* OnCtlKey(MSGP) override;
    void OnFirstPoint(const GPOINT3D& at);
    void OnSecondPoint(const GPOINT3D& at);
    void DrawPreview(const MSGS_CmdDrawCsr& m);
    // The parameter of the object's point nearest to at.
    bool ParamNear(const GPOINT3D& at, double* t) const;
    // The pieces that remain of member, into kept.
    void Collect(IMObject* member, ISelSet* kept);
    void Keep(IMObject* piece, ISelSet* kept);

    IMObject* m_object = nullptr;      // the drawing holds it
    GPOINT3D m_pick{};
    double m_t1 = 0.0;
    double m_t2 = 0.0;
    ISelSetEx* m_set = nullptr;        // owned
    IMObject* m_prevTracker = nullptr;
    bool m_tracking = false;
    uint8_t fOtherPart = 0;
    // Ids the preview's pieces took, emptied once the set has let them go.
    std::vector<uint32_t> m_previewIds;
    bool m_preview = false;
};

IMObject* StartCmdBreak();
