#pragma once
// The shared curve object behind IGCurve.

#include "basekit/core/MsgVocab.h"
#include "basekit/geometry/IGCurve.h"

class CGCurve : public IGCurve {
public:
    CGCurve() = default;
    ~CGCurve() override;

    void* Msg(MSGDISPATCH) override;

private:
    void* OnSetSteps(MSGP);
    void* OnSpline2(MSGP);
    void* OnSpline3(MSGP);
    void* OnSpline2Range(MSGP);
    void* OnSpline3Range(MSGP);
    void* OnCircle2(MSGP);
    void* OnArc2(MSGP);
    void* OnEllipse2(MSGP);
    void* OnEllArc2(MSGP);
    void* OnCircle3(MSGP);
    void* OnArc3(MSGP);
    void* OnEllipse3(MSGP);
    void* OnEllArc3(MSGP);
    void* OnBezier2(MSGP);
    void* OnBezier3(MSGP);

    // The points per unit of curve parameter when a request gives none.
    uint32_t m_steps = 16;
};
