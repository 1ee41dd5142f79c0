#pragma once
// The line clipper: clips 3-D segments against an axis-aligned box given as
// an extents record, and answers the containment questions beside it. It
// holds no state; its ids reuse the geometry-processor block with meanings
// of their own.

#include <cstdint>

#include "basekit/protocol/GeoProcMsgs.h"
#include "drawkit/geoproc/IGeoProc.h"

struct MSGS_GPLClip {
    GEXT3REC* box;       // its valid byte is not read
    GPOINT3D* pts;       // a segment (two points) or one point
};

struct MSGS_GPLClipBox {
    GEXT3REC* box;
    GEXT3* other;
};

class KV_EXPORT IGLClip3 : public IMObject {
public:
    bool ClipSegment(GEXT3REC* box, GPOINT3D seg[2])
    {
        MSGS_GPLClip m{box, seg};
        return MsgBool(Msg(MSG_GPLClipSegment, &m));
    }
    bool TestSegment(GEXT3REC* box, GPOINT3D seg[2])
    {
        MSGS_GPLClip m{box, seg};
        return MsgBool(Msg(MSG_GPLClipTestSegment, &m));
    }
    bool PointInBox(GEXT3REC* box, GPOINT3D* p)
    {
        MSGS_GPLClip m{box, p};
        return MsgBool(Msg(MSG_GPLClipPointInBox, &m));
    }
    bool BoxOutside(GEXT3REC* box, GEXT3* other)
    {
        MSGS_GPLClipBox m{box, other};
        return MsgBool(Msg(MSG_GPLClipBoxOutside, &m));
    }
};

// A new line clipper with one reference, or null when memory runs out.
DRAWKIT_API IGLClip3* MakeGLClip3();
