#pragma once
// The dynamic-tracking settings dialog: where the tracked cursor is,
// absolutely and from the command manager's last point, the rotation and
// scale of the dragged copy, and the settings all trackers share (angle
// step, angle snap, grouping of inserted parts). The tracker opens it on
// Insert, feeds it every change and ends it when tracking ends; every value
// typed here goes back to the tracker.

#include <cstdint>

#include <panekit.h>

class CDlgDynTrak : public IDialog {
public:
    static constexpr uint32_t kLayout = 130;

    explicit CDlgDynTrak(IMObject* tracker);

    void* Msg(MSGDISPATCH) override;

private:
    void* OnInit(MSGP);
    void* OnEnd();
    void* OnSetAsker(MSGP);
    void* OnReqEnd();
    void* OnShowPoint(MSGP);
    void* OnShowScaleAngle(MSGP);
    void* OnAngleStep(MSGP);
    void* OnSwitch(uint32_t boxId, MSGP);
    void* OnButton(MSGP);
    void* OnTyped(IMObject* sender);
    void Tell(uint32_t msg, void* parm);

    IMObject* m_tracker;            // not counted; null once it let go
    IMObject* m_dialog = nullptr;   // the window owns it
    IMObject* m_absolute = nullptr;
    IMObject* m_relative = nullptr;
    IMObject* m_rotation = nullptr;
    IMObject* m_scale = nullptr;
    IMObject* m_step = nullptr;
    IMObject* m_snapBox = nullptr;
    IMObject* m_groupBox = nullptr;
};
