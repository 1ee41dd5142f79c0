#pragma once
// The dynamic tracker behind IDynTrak: the published record, the settings
// shared by every tracker, and the window manager's tracker it stands in for
// while it lives.

#include "basekit/core/MsgVocab.h"
#include "drawkit/entity/IDynTrak.h"

class CDynTrak : public IDynTrak {
public:
    explicit CDynTrak(IMObject* owner);
    ~CDynTrak() override;
    CDynTrak(const CDynTrak&) = delete;
    CDynTrak& operator=(const CDynTrak&) = delete;

    void* Msg(MSGDISPATCH) override;

private:
    // One instance for the whole program: a new tracker starts with what the
    // user chose last.
    struct Settings {
        double angleStep;
        bool angleSnap;
        bool groupParts;
    };
    static Settings s_settings;

    void* OnSetBase(MSGP);
    void* OnSetScale(MSGP);
    void* OnSetAngle(MSGP);
    void* OnSetPoint(MSGP);
    void* OnDlgClosed();
    void* OnSetAngleStep(MSGP);
    void* OnSetAngleSnap(MSGP);
    void* OnSetGroupParts(MSGP);
    void* OnNotifyMouse(MSGP);
    void* OnKey(MSGP);

    void MouseRotate(bool ctrl);
    void MouseScale(int32_t y);
    void MouseMove(const GPOINT3D* p);
    bool KeyStep(uint32_t key);
    void* KeyInsert();
    void Rebuild();
    void ShowScaleAngle();
    void SetAllScales(double s);
    static bool KeyboardIsFree();
    static bool WinMgrAsks(uint32_t id);

    IMObject* m_owner;            // not counted
    IDialog* m_dialog = nullptr;  // the open settings dialog, not counted
    DYNTRAKREC m_rec{};
    IMObject* m_previousTracker = nullptr;
};
