#pragma once
// What the three geometry processors (the drawing engine, the extents and the
// pick processor) do alike. Entities draw the same primitives into each, so
// the bookkeeping every processor answers the same way lives here once: the
// entity being drawn, the sheet and clear mode of the view, the model
// transform stack, the lines whose record is another line's, the curves that
// go on as their flattened point lists, a box as its six faces, and a text
// measured by its own font. A processor's Msg answers its own ids first and
// passes every other id to this class's Msg; it overrides an id by answering
// it itself.

#include <cassert>
#include <cstdint>

#include "basekit/core/MsgVocab.h"
#include "basekit/geometry/ITMStack.h"
#include "drawkit/geoproc/GeoServices.h"
#include "drawkit/geoproc/IGeoProc.h"
#include "geoproc/CTMLevelStack.h"

class CGeoProcBase : public IGeoProc {
public:
    void* Msg(MSGDISPATCH) override;

protected:
    // ownStack: the processor's own model-transform stack, taken over (null
    // for a processor that uses its view's stack).
    explicit CGeoProcBase(ITMStack* ownStack);
    ~CGeoProcBase() override;

    // A processor that has its answer skips the work of further curves.
    virtual bool SkipCurves() const { return false; }

    // Flat points take part in space with z = 0.
    static GPOINT3D Lift(const GPOINT2D& p) { return GPOINT3D{p.x, p.y, 0.0}; }
    static GPOINT3D Lift(const GPOINT3D& p) { return p; }

    // Whether the own stack changes points: not at level 0, which transforms
    // nothing.
    bool StackTransforms() const
    {
        assert(m_tmStack && "a processor without its own stack asked about it");
        return !m_tmStack->AtBottom();
    }

    // A curve record as its flattened points, sent on to this processor as
    // a 2-D or 3-D point list (nothing when curves are skipped).
    void* OnCurve2(MSGP, uint32_t curveId);
    void* OnCurve3(MSGP, uint32_t curveId);

    // A text's outline points as its own font gives them: the width first
    // (widthId), then the shape (shapeId) into out. False without a font or
    // a text geometry, out untouched.
    template <class TextItem>
    bool FontShape(const TextItem* item, uint32_t widthId, uint32_t shapeId, void* out)
    {
        if (!item || !item->font || !item->geom)
            return false;
        double width = 0.0;
        MSGS_FontMeasure measure{this, item->geom, item->text, &width};
        item->font->Msg(widthId, &measure);
        MSGS_FontBox box{item->geom, width, out};
        item->font->Msg(shapeId, &box);
        return true;
    }

    // The own stack as it is handed out, counting its levels; owned, null
    // when the view's stack is used. Pushes and pops go through it; the
    // processor's own point transforms go straight to m_xform behind it.
    CTMLevelStack* m_tmStack = nullptr;
    ITMStack* m_xform = nullptr;
    IMObject* m_entity = nullptr;         // not counted: the caller keeps the entity alive
    uint32_t m_sheet = 0;
    uint32_t m_clearMode = 0;

private:
    void* OnSetEntity(MSGP);
    void* OnGetEntity();
    void* OnGetTMStack();
    void* OnSetSheet(MSGP);
    void* OnGetSheet();
    void* OnSetClearMode(MSGP);
    void* OnGetClearMode();
    void* OnLine2XY(MSGP);
    void* OnLine3Pts(MSGP);
    void* OnBox3(MSGP);
};
