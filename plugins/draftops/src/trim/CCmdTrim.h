#pragma once
// TRIM: the picked object is cut at a point; the side of the point on
// which it was picked stays.

#include "trim/CTrimCmd.h"

class CCmdTrim final : public CTrimCmd {
public:
    CCmdTrim();

private:
    void OnPicked(IMObject* object, const GPOINT3D& at) override;
    void* OnCmdGPoint3(MSGP) override;

    IMObject* m_object = nullptr;   // the drawing holds it
    GPOINT3D m_pick{};
    GPOINT3D m_trimPt{};
};

IMObject* StartCmdTrim();
