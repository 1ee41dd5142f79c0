/*
 * Helpers that the shape commands share, each sending one message to an object and doing nothing
 * when that object is null. The setters pack a value or an orientation into a MSGS_EntSetValue.
 * The document makes the rubber line, which is marked temporary and collapsed onto one point;
 * DropRubberLine later releases it and nulls its holder.
 */
#include "shapes/ShapeSteps.h"

namespace shapes {

void SetValue(IMObject* object, uint32_t msg, int32_t index, double value)
{
    if (!object)
        return;
    MSGS_EntSetValue set{};
    set.index = index;
    set.d = value;
    object->Msg(msg, &set);
}

void SetOrientation(IMObject* object, const QROT& q)
{
    if (!object)
        return;
    // The message carries a pointer to this local copy of q rather than to q itself.
    QROT copy = q;
    MSGS_EntSetValue set{};
    set.index = 0;
    set.ptr = &copy;
    object->Msg(MSG_EntSetQRot, &set);
}

void Changed(IMObject* object)
{
    if (object)
        object->Msg(MSG_EntDataChanged, nullptr);
}

IMObject* MakeRubberLine(IMObject* doc, uint32_t kind, const GPOINT3D& p)
{
    if (!doc)
        return nullptr;
    MSGS_DocMakeEnt make{kind, nullptr};
    auto* line = static_cast<IMObject*>(doc->Msg(MSG_DocMakeEnt, &make));
    if (!line)
        return nullptr;
    line->Msg(MSG_DbSetTemp, MsgParm(1));
    // A spatial line takes p whole at both ends; any other kind gets only p's x and y, so z is
    // dropped.
    if (kind == OBJKIND_LINE3) {
        DrawCmdSetPoint(line, 0, p);
        DrawCmdSetPoint(line, 1, p);
    } else {
        DrawCmdSetPoint(line, 0, GPOINT2D{p.x, p.y});
        DrawCmdSetPoint(line, 1, GPOINT2D{p.x, p.y});
    }
    return line;
}

void DropRubberLine(IMObject** line)
{
    if (line && *line) {
        (*line)->Release();
        *line = nullptr;
    }
}

IArray* NodesOf(IMObject* poly, int32_t count)
{
    IArray* list = nullptr;
    auto* mdm = GPObj<IMetadata>(hMetadata);
    // Both the metadata service and a nodelist2 entry of type MDT_PTS2 must exist; any failure
    // gives null.
    if (!poly || !mdm || !mdm->MDMObjGetData(poly, u"nodelist2", &list, MDT_PTS2) || !list)
        return nullptr;
    // Growth is checked twice: the add must succeed and the count must then reach count, so asking
    // for 5 on a list left at 4 gives null.
    if (!list->ArrayAddCount(count) || list->ArrayCount() < uint32_t(count))
        return nullptr;
    return list;
}

void DrawPair(IMObject* view, IMObject* object, IMObject* line)
{
    if (!view)
        return;
    if (object) {
        // With a line to follow, the object is drawn without the update flag, so only the last
        // draw of the pair carries it.
        MSGS_DocDrawEnt d{object, line ? 0u : 1u};
        view->Msg(MSG_DocDrawEnt, &d);
    }
    if (line) {
        MSGS_DocDrawEnt d{line, 1};
        view->Msg(MSG_DocDrawEnt, &d);
    }
}

bool FlatCursor(const MSGS_CmdDrawCsr* m, GPOINT2D* v)
{
    if (!m || !m->point)
        return false;
    // The engine projects the message's own point before x and y are read; with no engine the
    // point is taken as given.
    if (m->engine)
        m->engine->Msg(MSG_GPProjectXY, m->point);
    *v = {m->point->x, m->point->y};
    return true;
}

}  // namespace shapes
