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
    void* OnPoint2(MSGP);
    void* OnLine2(MSGP);
    void* OnPointList2(MSGP);
    void* OnText2(MSGP);
    void* OnPoint3(MSGP);
    void* OnLine3(MSGP);
    void* OnPointList3(MSGP);
    void* OnText3(MSGP);
    void* OnBox3(MSGP);
    void* OnImage2(MSGP);

    void Add2(GPOINT2D p);
    void Add3(GPOINT3D p);
    void AddList2(const GPOINT2D* pts, uint32_t n);
    void AddList3(const GPOINT3D* pts, uint32_t n);
    void Grow2(const GPOINT2D* pts, uint32_t n);

    GEXT3REC m_box{};
};
