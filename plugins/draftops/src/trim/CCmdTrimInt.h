#pragma once
// TRIMINT: two objects cut back to their crossing nearest to the first
// pick, both in one undo step.

#include "trim/CTrimCmd.h"

class CCmdTrimInt final : public CTrimCmd {
public:
    CCmdTrimInt();

private:
    void OnPicked(IMObject* object, const GPOINT3D& at) override;
    IMObject* m_first = nullptr;   // the drawing holds them
    IMObject* m_second = nullptr;
    GPOINT3D m_pick1{};
    GPOINT3D m_pick2{};
    GPOINT3D m_crossing{};
};

IMObject* StartCmdTrimInt();
