#pragma once
// Drawing objects for the request tests, answering what commands ask
// through the real entity base: a 2-D line that draws itself, gives its
// ends and middle as key points, its record to the crossing functions and
// its geometric queries through the line's query function.

#include <drawkit.h>

class LineEntity : public CDbEntity {
public:
    LineEntity(IMObject* doc, GPOINT2D a, GPOINT2D b, uint32_t id) : CDbEntity(doc, nullptr), line{a, b}
    {
        DbSetId(id);
    }

    void* Msg(MSGDISPATCH) override
    {
        switch (MSGID) {
        case MSG_DbOType: return MsgParm(OBJKIND_LINE2);
        case MSG_EntIsPickable: return IM_RTN_TRUE;
        case MSG_EntDraw:
            if (auto* gp = static_cast<IGeoProc*>(MPPTR))
                gp->GPLine2(line.p1.x, line.p1.y, line.p2.x, line.p2.y);
            return nullptr;
        case MSG_EntGetGeom: return MsgU32(MPPTR) == EGEOM_LINE ? &line : nullptr;
        case MSG_EntGetColor: return MsgParm(colors[MsgU32(MPPTR) & 3]);
        case MSG_EntGetInfo: {
            auto* q = static_cast<MSGS_EntGetInfo*>(MPPTR);
            if (q && MsgBool(GetInfoGLine2(&line, EGETINFO(q->code), q->in, q->out)))
                return IM_RTN_TRUE;
            break;
        }
        }
        return CDbEntity::Msg(MSGID, MPPTR);
    }

    GLINE2D line;
    uint32_t colors[4] = {0xFF112233, 0xFF445566, 0, 0xFF778899};   // by colour kind
};
