#pragma once
// TRIMB: a set of boundaries, then any number of objects each cut at every
// crossing with them; the piece under the pick stays with every second
// piece counted from it, so with a closed boundary the pieces on the
// pick's side stay. Each object is one undo step; the boundaries stay
// highlighted while the command runs.

#include "trim/CTrimCmd.h"

class CCmdTrimBounds final : public CTrimCmd {
public:
    CCmdTrimBounds();
    ~CCmdTrimBounds() override;

private:
    void OnPicked(IMObject* object, const GPOINT3D& at) override;
    void* OnCmdSelSet(MSGP) override;
    void* OnCmdGetPickPrompt(MSGP) override;
    void OnEnding() override;
    void Cut(IMObject* object, const GPOINT3D& at);

    ISelSet* m_bounds = nullptr;   // owned
    IMObject* m_object = nullptr;   // the drawing holds it
    GPOINT3D m_pick{};
};

IMObject* StartCmdTrimBounds();

// The parameters on the object of its crossings with every member of the
// set, gathered first and sorted once, ascending (not-a-number values
// last): a new array of doubles the caller releases, null when memory runs
// out.
IArray* TrimBoundsCrossings(IMObject* object, ISelSet* bounds);
