#pragma once
// The style sample control behind ICtlGSample: its own drawing engine, the
// object shown (not held: it must outlive the control's use of it) and a
// scale the mouse wheel halves or doubles.

#include "drawkit/controls/ICtlGSample.h"
#include "drawkit/geoproc/IGeoProc.h"

class CCtlGSample : public ICtlGSample {
public:
    CCtlGSample(IMObject* parent, uint32_t id, const CTRLLOC& loc);
    ~CCtlGSample() override;

    void* Msg(MSGDISPATCH) override;

    // The user-interface colour the control is cleared with.
    static constexpr uint32_t kBackColor = 49;

private:
    void* OnMouse(MSGP);
    void* OnDraw();
    void SetView();

    IGeoProc* m_engine = nullptr;
    IMObject* m_sample = nullptr;
    // Kept for the wheel; painting does not use it yet.
    double m_scale = 1.0;
};
