#pragma once
// The steps LINE and LINE3 take the same way, told once: what differs
// between the two-dimensional and the three-dimensional chain is the kind of
// line made, the type code of its end-point fields and the point request
// started; both keep their own classes, messages and order of steps.

#include <cstdint>

#include <drawkit.h>

#include "pattern/DrawCmdSteps.h"

struct LineShape {
    uint32_t kind;             // the line object's kind
    uint32_t field;            // type code of "p1" and "p2"
    const char16_t* request;   // the point request's name
};

inline constexpr LineShape kLine2Shape{kKindLine2, kFieldPoint2, u"$REQPT2"};
inline constexpr LineShape kLine3Shape{kKindLine3, kFieldPoint3, u"$REQPT3"};

// The cursor: the cross-hair in every state; from the first point on, the
// open line's end follows the cursor and the line is drawn at once.
void LineDrawCursor(const MSGS_CmdDrawCsr* m, int32_t state, const LineShape& shape);

// A new open line from the point in slot 103, of the kind the point's type
// says; false when the document made none, in which case the command has
// shown the refusal and ended, and the caller must not touch it again.
bool LineStartAt(CCmd* cmd, const GPOINT2D& p);
bool LineStartAt(CCmd* cmd, const GPOINT3D& p);
