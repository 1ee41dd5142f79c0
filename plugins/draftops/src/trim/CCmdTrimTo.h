#pragma once
// TRIMTO: one boundary, then any number of objects each cut back to their
// crossing with it nearest to the pick, each cut in its own undo step.

#include "trim/CTrimCmd.h"

class CCmdTrimTo final : public CTrimCmd {
public:
    CCmdTrimTo();

private:
    void OnPicked(IMObject* object, const GPOINT3D& at) override;
    IMObject* m_boundary = nullptr;   // the drawing holds it
    IMObject* m_object = nullptr;
    GPOINT3D m_pick{};
    GPOINT3D m_crossing{};
};

IMObject* StartCmdTrimTo();
