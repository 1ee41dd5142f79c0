#pragma once
// The node-by-node commands: arrows, splines, spline polygons, and paths and
// polygons in space. The object exists from the first point on and grows by
// one node a point; its last node (the moving node) follows the cursor. An
// empty Enter finishes it once it has enough fixed nodes (two, or three for
// a closed object); Esc drops it. UNDO typed meanwhile takes back the last
// fixed node and REDO gives it back, without leaving the command: the nodes
// taken back wait in the command's redo list, the last taken back last.
//
// The object edits its own node list in place ("nodelist2" or "nodelist3");
// the list may move its elements whenever it grows or shrinks, so a node is
// always fetched again by its index and never kept by address.

#include <cstdint>

#include <drawkit.h>
#include <drawkit/cmd/CDrawCmd.h>

// What one member of the family makes, beyond its row.
struct PathMember {
    DrawCmdRow row;
    uint8_t startArrow;    // "hasStartArrow" (arrows only)
    uint8_t splineArrow;   // "DrawAsSpline" (arrows only)
    bool closed;           // the curve runs back to the first node; three fixed nodes needed
    uint32_t splineMode;   // "smtype": 1 near the nodes, 2 through them
};

// The family over the node type: state 0 waits for the first point, state 1
// collects nodes.
template <class Pt>
class CPathCmd : public CDrawCmd<Pt> {
public:
    ~CPathCmd() override;

protected:
    explicit CPathCmd(const PathMember& member);

    void OnPoint(const Pt& p) override;
    void* OnCmdDrawCsr(const MSGS_CmdDrawCsr* m) override;
    void* OnCmdBreak(MSGP) override;
    void* OnCmdUndo(MSGP) override;
    void* OnCmdRedo(MSGP) override;

    // The fields a member writes on its new object besides its nodes.
    virtual void SetMemberFields(IMObject* object) = 0;
    // The cross-hair through the cursor, as the class shows it.
    virtual void CrossHair(const MSGS_CmdDrawCsr* m) = 0;
    // Whether the object keeps an explicit closing node after its nodes.
    bool KeepsClosingNode() const;

    const PathMember& m_member;

private:
    void OnFirstPoint(const Pt& p);
    void OnNextPoint(const Pt& q);
    Pt* Node(int32_t index) const;
    void SetEndParm();
    void Changed();
    void PushRedo(const Pt& p);
    void AskAgain();

    IArray* m_nodes = nullptr;    // the object's own list: not counted
    ObjRef<IArray> m_redo;        // the nodes taken back, made when first needed
    int32_t m_moving = 0;         // the moving node's index: the count of fixed nodes
    Pt m_redoPoint{};             // REDO's point, handed to the point handler
};

extern template class CPathCmd<GPOINT2D>;
extern template class CPathCmd<GPOINT3D>;
