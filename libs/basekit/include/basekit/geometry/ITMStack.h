#pragma once
// A stack of model transforms. Nested objects push their placement onto it;
// points are taken through its top before they are projected. Level 0 is
// taken to be the identity: the point transforms do nothing there.
//
// Post means top := top × M (M applied after the existing transform), pre
// means top := M × top. Every message answers 0 except MSG_TMTop (the top
// matrix) and the four pushes, which answer 1 when a level was pushed and 0
// when the stack is full (the top level, 31, is never pushed past).

#include <cstdint>

#include "basekit/core/IMObject.h"
#include "basekit/geometry/GeomTypes.h"

enum : uint32_t {
    MSGC_TMSTACK = 0x3200,
    MSG_TMIdentity = 0x3200,       // none
    MSG_TMPush = 0x3201,           // none: the new top is a copy of the old
    MSG_TMPop = 0x3202,            // none: never below level 0
    MSG_TMMult = 0x3203,           // TMATD*: post
    MSG_TMPreMult = 0x3204,        // TMATD*: pre
    MSG_TMSet = 0x3205,            // TMATD*
    MSG_TMGet = 0x3206,            // TMATD*: the top is copied out
    MSG_TMTop = 0x3207,            // none: answers the top matrix
    MSG_TMTranslate = 0x3208,      // double[3]: post
    MSG_TMPreTranslate = 0x3209,   // double[3]: pre
    MSG_TMScale = 0x320A,          // double[3]: post
    MSG_TMPreScale = 0x320B,       // double[3]: pre
    MSG_TMRotZ = 0x320C,           // double*: post turn about z (TMRotXY)
    MSG_TMPreRotZ = 0x320D,
    MSG_TMRotX = 0x320E,           // double*: post turn about x (TMRotYZ)
    MSG_TMPreRotX = 0x320F,
    MSG_TMRotY = 0x3210,           // double*: post turn about y (TMRotZX)
    MSG_TMPreRotY = 0x3211,
    MSG_TMXformP3 = 0x3212,        // GPOINT3D*: in place
    MSG_TMXformP2 = 0x3213,        // GPOINT2D*: in place
    MSG_TMPushMulF = 0x3214,       // float[12]: pushes A × old top
    MSG_TMPushMulD = 0x3215,       // double[12]: pushes A × old top
    MSG_TMPushMulAxes = 0x3216,    // TMATD layout: pushes A × old top
    MSG_TMXformDV2 = 0x3217,       // double[2]: a direction, in place
};

// The levels a stack holds; the top index runs from 0 to kTMStackLevels - 1.
constexpr int kTMStackLevels = 32;

class KV_EXPORT ITMStack : public IMObject {};

// A new stack with one reference: level 0 the identity.
BASEKIT_API ITMStack* MakeTMStack();
