#pragma once
// The recording processor both fill-style fuzz targets draw into: it counts
// the lines a fill asks for and converts between device and world at a
// chosen pixel size over a small device box. A target adds what its own
// fills ask beyond that and passes the rest here.
#include "TableFuzz.h"

#include <algorithm>

class FillFuzzEngine : public IGeoProc {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        switch (id) {
        case MSG_GPLine2XY: ++lines; return nullptr;
        case MSG_GPDevToWorld2: {
            auto* c = static_cast<MSGS_GPConvert*>(parm);
            auto* in = static_cast<const int32_t*>(c->in);
            auto* out = static_cast<GPOINT2D*>(c->out);
            out->x = in[0] * pixel;
            out->y = -in[1] * pixel;
            return MsgParm(1);
        }
        case MSG_GPWorldToDev2: {
            auto* c = static_cast<MSGS_GPConvert*>(parm);
            auto* in = static_cast<const GPOINT2D*>(c->in);
            auto* out = static_cast<int32_t*>(c->out);
            out[0] = Clamp(in->x);
            out[1] = Clamp(-in->y);
            return MsgParm(1);
        }
        case MSG_CtlGetRect: return &device;
        }
        return nullptr;
    }
    static int32_t Clamp(double v)
    {
        if (!(v == v))
            return 0;
        return static_cast<int32_t>(std::max(-2e9, std::min(2e9, v)));
    }
    RECT device{0, 0, 63, 63};
    double pixel = 0;
    uint64_t lines = 0;
};
