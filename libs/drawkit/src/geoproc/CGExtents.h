#pragma once
// The extents processor: the geometry processor that draws nothing. Entities
// send it the same primitives they send the drawing engine, and it grows an
// axis-aligned box around their points after its own model transform. Curves
// count by their flattened points, text by the box its font reports.

#include <cstdint>

#include "basekit/core/MsgVocab.h"
#include "drawkit/geoproc/IGeoProc.h"

class IArray;
class ITMStack;

class CGExtents : public IGeoProc {
public:
    CGExtents();
    ~CGExtents() override;

    bool IsUsable() const { return m_tmStack != nullptr; }
    void* Msg(MSGDISPATCH) override;

private:
    void* OnGetExtents();
    void* OnResetExtents();
    void* OnSetEntity(MSGP);
    void* OnGetEntity();
    void* OnGetTMStack();
    void* OnSetSheet(MSGP);
    void* OnGetSheet();
    void* OnSetClearMode(MSGP);
    void* OnGetClearMode();
    void* OnRect2(MSGP);
    void* OnPoint2(MSGP);
    void* OnLine2(MSGP);
    void* OnPointList2(MSGP);
    void* OnCurve2(MSGP, uint32_t curveId);
    void* OnText2(MSGP);
    void* OnPoint3(MSGP);
    void* OnLine3(MSGP);
    void* OnPointList3(MSGP);
    void* OnCurve3(MSGP, uint32_t curveId);
    void* OnText3(MSGP);
    void* OnBox3(MSGP);
    void* OnImage2(MSGP);

    void Add2(GPOINT2D p);
    void Add3(GPOINT3D p);

    ITMStack* m_tmStack;
    uint32_t m_sheet = 0;
    GEXT3REC m_box{};
    IMObject* m_entity = nullptr;    // not counted: the caller keeps the entity alive
    uint32_t m_clearMode = 0;
};
