/*
 * Implements IDraw by answering each message in Msg. Most messages are logged as a DrawCall, with
 * their geometry flattened into integers and any angles into doubles, and then get a null reply.
 * The three colour setters keep one current colour per slot and hand back the one they replace.
 * The device query returns a fixed 96-dpi DEVICE. Tests read the log afterwards through calls, Of
 * or Shapes, and clear calls themselves between steps.
 */
#pragma once
// A renderer stand-in that records every call with its record decoded into
// integers (points, radii, colours) and doubles (angles), so that tests can
// compare what the engine asked for with what a Part maps it to.

#include <drawkit.h>

#include <string>
#include <vector>

// One logged message: its id, the integers in the order its case in Msg pushes them, and its
// angles.
struct DrawCall {
    uint32_t id;
    std::vector<int64_t> i;
    std::vector<double> d;
};

class RecordingDraw : public IDraw {
public:
    RecordingDraw()
    {
        // Only the resolution is set; every other DEVICE field stays zero from its initializer.
        device.xdpi = 96;
        device.ydpi = 96;
    }

    void* Msg(uint32_t id, void* parm) override
    {
        DrawCall c{id, {}, {}};
        switch (id) {
        // The device query returns the member itself and is not logged.
        case MSG_ImgGetDevice: return &device;
        case MSG_DrawSetLineColor:
        case MSG_DrawSetFillColor:
        case MSG_DrawSetTextColor: {
            // The setter's own slot is replaced; the new colour is logged and the old one
            // returned, so an engine restoring colours gets its previous value back.
            uint32_t& slot = id == MSG_DrawSetLineColor ? line : (id == MSG_DrawSetFillColor ? fill : text);
            uint32_t old = slot;
            slot = MsgU32(parm);
            c.i = {int64_t(slot)};
            // This case logs and returns here, so it skips the shared push_back below and appears
            // once in calls.
            calls.push_back(c);
            return MsgParm(old);
        }
        // Answered from the stored fill without logging.
        case MSG_DrawGetFillColor: return MsgParm(fill);
        case MSG_DrawSetLineWidth:
        case MSG_DrawSetDashed:
        // These messages carry their value in the pointer itself, so the pointer's bits are logged
        // as one integer.
        case MSG_DrawSetBlendMode: c.i = {int64_t(reinterpret_cast<intptr_t>(parm))}; break;
        // Logged with no integers; the reply is the non-null 7 rather than null.
        case MSG_DrawIsDashed: calls.push_back(c); return MsgParm(7);
        case MSG_DrawPixel: {
            auto* p = static_cast<tagPOINT*>(parm);
            c.i = {p->x, p->y};
            break;
        }
        case MSG_DrawLine: {
            auto* m = static_cast<MSGS_DrawLine*>(parm);
            c.i = {m->x1, m->y1, m->x2, m->y2};
            break;
        }
        case MSG_DrawFillRect:
        case MSG_DrawRect: {
            auto* r = static_cast<RECT*>(parm);
            c.i = {r->left, r->top, r->right, r->bottom};
            break;
        }
        case MSG_DrawFrame: {
            auto* m = static_cast<MSGS_DrawFrame*>(parm);
            // The frame style comes first, then the rectangle's four edges.
            c.i = {m->style, m->rect->left, m->rect->top, m->rect->right, m->rect->bottom};
            break;
        }
        case MSG_DrawRect4Colors: {
            auto* m = static_cast<MSGS_DrawRect4Colors*>(parm);
            // The rectangle's edges first, then its four colours.
            c.i = {m->rect->left, m->rect->top, m->rect->right, m->rect->bottom, m->left, m->top, m->right, m->bottom};
            break;
        }
        case MSG_DrawFillPolygon:
        case MSG_DrawClipPolygon: {
            auto* m = static_cast<MSGS_DrawPolyline*>(parm);
            // Only x,y pairs are logged, with no count; a triangle gives six integers.
            for (int32_t k = 0; k < m->n; ++k) {
                c.i.push_back(m->pts[k].x);
                c.i.push_back(m->pts[k].y);
            }
            break;
        }
        case MSG_DrawPolylineAA: {
            auto* m = static_cast<MSGS_DrawPolylineAA*>(parm);
            // The radius leads, followed by the point pairs.
            c.i.push_back(m->radius);
            for (int32_t k = 0; k < m->n; ++k) {
                c.i.push_back(m->pts[k].x);
                c.i.push_back(m->pts[k].y);
            }
            break;
        }
        case MSG_DrawFillPolyPolygon:
        case MSG_DrawClipPolyPolygon: {
            auto* m = static_cast<MSGS_DrawPolyPolygon*>(parm);
            // All rings share one flat pts array, so at runs on across rings; counts {3, 4} log 2,
            // 3, six coordinates, 4, eight coordinates.
            int32_t at = 0;
            c.i.push_back(m->n);
            for (int32_t r = 0; r < m->n; ++r) {
                c.i.push_back(m->counts[r]);
                for (int32_t k = 0; k < m->counts[r]; ++k, ++at) {
                    c.i.push_back(m->pts[at].x);
                    c.i.push_back(m->pts[at].y);
                }
            }
            break;
        }
        case MSG_DrawArrayPolylines: {
            auto* m = static_cast<MSGS_DrawArrayPolylines*>(parm);
            c.i.push_back(m->n);
            // Only the ring count and each count are logged, not the points.
            for (int32_t r = 0; r < m->n; ++r)
                c.i.push_back(m->counts[r]);
            break;
        }
        case MSG_DrawFillTriangles: {
            auto* m = static_cast<MSGS_DrawFillTriangles*>(parm);
            c.i.push_back(m->n);
            // Each triangle has three points, so n = 2 logs 1 + 12 integers.
            for (int32_t k = 0; k < 3 * m->n; ++k) {
                c.i.push_back(m->pts[k].x);
                c.i.push_back(m->pts[k].y);
            }
            break;
        }
        case MSG_DrawCircle:
        case MSG_DrawFillCircleAA: {
            auto* m = static_cast<MSGS_DrawCircle*>(parm);
            c.i = {m->cx, m->cy, m->r};
            break;
        }
        case MSG_DrawCircleAA: {
            auto* m = static_cast<MSGS_DrawCircleAA*>(parm);
            c.i = {m->cx, m->cy, m->r, m->w};
            break;
        }
        case MSG_DrawArcAA: {
            auto* m = static_cast<MSGS_DrawArcAA*>(parm);
            c.i = {m->cx, m->cy, m->r, m->w};
            c.d = {m->start, m->end};
            break;
        }
        case MSG_DrawEllipse: {
            auto* m = static_cast<MSGS_DrawEllipse*>(parm);
            c.i = {m->cx, m->cy, m->rx, m->ry};
            break;
        }
        case MSG_DrawRoundRectAA: {
            auto* m = static_cast<MSGS_DrawRoundRectAA*>(parm);
            c.i = {m->l, m->t, m->r, m->b, m->radius, m->w};
            break;
        }
        case MSG_DrawFillRoundRectAA: {
            auto* m = static_cast<MSGS_DrawFillRoundRectAA*>(parm);
            c.i = {m->l, m->t, m->r, m->b, m->radius, m->outline, m->w};
            break;
        }
        case MSG_DrawImage: {
            auto* m = static_cast<MSGS_DrawImage*>(parm);
            c.i = {m->x, m->y};
            break;
        }
        case MSG_DrawImageBlend: {
            auto* m = static_cast<MSGS_DrawImageBlend*>(parm);
            c.i = {m->dest->left, m->dest->top, m->dest->right, m->dest->bottom};
            // The source rectangle is optional, so this call logs four or eight integers.
            if (m->src)
                c.i.insert(c.i.end(), {m->src->left, m->src->top, m->src->right, m->src->bottom});
            break;
        }
        case MSG_DrawImageRotated: {
            auto* m = static_cast<MSGS_DrawImageRotated*>(parm);
            c.i = {m->cx, m->cy, m->w, m->h};
            c.d = {m->angle};
            break;
        }
        case MSG_DrawPatternRect: {
            auto* m = static_cast<MSGS_DrawPatternRect*>(parm);
            c.i = {m->rect->left, m->rect->top, m->rect->right, m->rect->bottom};
            // Always exactly eight pattern rows follow the rectangle.
            for (int k = 0; k < 8; ++k)
                c.i.push_back(m->rows[k]);
            break;
        }
        // Unknown ids are still logged, with empty vectors.
        default: break;
        }
        calls.push_back(c);
        return nullptr;
    }

    // The calls of one id, in order.
    std::vector<DrawCall> Of(uint32_t id) const
    {
        // Copies of the matching calls, in the order they were logged.
        std::vector<DrawCall> out;
        for (const DrawCall& c : calls) {
            if (c.id == id)
                out.push_back(c);
        }
        return out;
    }
    // The ids of the drawing calls (colour and width setters left out).
    std::vector<uint32_t> Shapes() const
    {
        std::vector<uint32_t> out;
        for (const DrawCall& c : calls) {
            // Only these four setters are left out; the blend mode, dash setter and dash query
            // stay in the result.
            if (c.id != MSG_DrawSetLineColor && c.id != MSG_DrawSetFillColor && c.id != MSG_DrawSetTextColor &&
                c.id != MSG_DrawSetLineWidth)
                out.push_back(c.id);
        }
        return out;
    }

    // Every logged message in order; device and fill queries never appear here.
    std::vector<DrawCall> calls;
    DEVICE device{};
    // The current colours, updated only by the three setters.
    uint32_t line = 0, fill = 0, text = 0;
};
