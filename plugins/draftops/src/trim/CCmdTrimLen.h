#pragma once
// TRIML: a length, then an object cut to it, measured from the end nearer
// to the pick: a pick within the length of that end keeps that end's piece
// of the length, a pick farther in keeps the rest beyond it.

#include "trim/CTrimCmd.h"

class CCmdTrimLen final : public CTrimCmd {
public:
    CCmdTrimLen();

private:
    void OnPicked(IMObject* object, const GPOINT3D& at) override;
    void* OnCmdDist(MSGP) override;

    double m_length = 0.0;
    IMObject* m_object = nullptr;   // the drawing holds it
    GPOINT3D m_pick{};
    GPOINT3D m_atLength{};
};

IMObject* StartCmdTrimLength();
