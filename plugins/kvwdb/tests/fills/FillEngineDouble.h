#pragma once
// The world-to-device answer the fill tests' engine doubles give alike.

#include <cstdint>

#include "../tables/TablesFixture.h"

// MSG_GPWorldToDev2 of an engine double: device x is world x and device y
// is world y turned over, both cut to whole pixels.
inline void* FlatWorldToDev2(void* parm)
{
    auto* c = static_cast<MSGS_GPConvert*>(parm);
    auto* in = static_cast<GPOINT2D*>(c->in);
    auto* out = static_cast<int32_t*>(c->out);
    out[0] = static_cast<int32_t>(in->x);
    out[1] = static_cast<int32_t>(-in->y);
    return MsgParm(1);
}
