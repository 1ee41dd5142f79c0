#pragma once
// The extents processor: the geometry processor that draws nothing. Entities
// send it the same primitives they send the drawing engine, and it grows an
// axis-aligned box around their points after its own model transform. Curves
// count by their flattened points, text by the box its font reports.

#include <cstdint>

#include "basekit/core/MsgVocab.h"
#include "geoproc/CGeoProcBase.h"

class CGExtents : public CGeoProcBase {
public:
    CGExtents();

    bool IsUsable() const { return m_tmStack != nullptr; }
    void* Msg(MSGDISPATCH) override;

private:
    void* OnGetExtents();
    void* OnResetExtents();
    void* OnRect2(MSGP);
    void* OnText2(MSGP);
    void* OnText3(MSGP);
    void* OnBox3(MSGP);
    void* OnImage2(MSGP);

    // The flat and spatial forms share these; Pt is GPOINT2D or GPOINT3D.
    template <class Pt>
    void* OnPoint(MSGP);
    template <class Line>
    void* OnLine(MSGP);
    template <class List>
    void* OnPointList(MSGP);
    template <class Pt>
    void Add(Pt p);
    template <class Pt>
    void AddList(const Pt* pts, uint32_t n);
    // Each point through the stack, one Add at a time.
    template <class Pt>
    void AddEach(const Pt* pts, uint32_t n);
    // A valid box grown by points the stack leaves as they are.
    void Grow(const GPOINT2D* pts, uint32_t n);
    void Grow(const GPOINT3D* pts, uint32_t n);

    GEXT3REC m_box{};
};
