#pragma once
// The box of an object as its last drawing measured it, kept so that a view
// or a pick can throw the object away at once when the box lies wholly
// outside the area it draws. The object measures its box again while it
// draws, whenever the box is not valid or the tree marked the object's
// extents out of date, and forgets it on every change of its data; between
// those it answers MSG_EntGetExtents with the box. Closed shapes, curves and
// node lists keep one each.

#include <cstdint>

#include <drawkit.h>

class CKvwCachedExtents {
public:
    // MSG_EntGetExtents: the box while it is valid, else null.
    void* Answer() { return m_box.valid ? &m_box : nullptr; }
    bool Valid() const { return m_box.valid != 0; }
    const GEXT3REC& Box() const { return m_box; }
    // On MSG_EntDataChanged and on any change the class makes itself.
    void Clear() { m_box.valid = 0; }
    // A copy that starts with the box of the object it was copied from.
    void CopyFrom(const CKvwCachedExtents& other) { m_box = other.m_box; }

    // Measures the object again when its box is not valid or the tree marks
    // its extents out of date: measure(IGeoProc*) sends the object's
    // primitives to a fresh extents processor, whose box is kept and the
    // mark cleared. Without a processor the box stays not valid, and the
    // object is drawn without the early rejection.
    template <class Measure>
    void Refresh(IMObject* obj, Measure measure)
    {
        if (!NeedsMeasure(obj))
            return;
        ObjRef<IGeoProc> ext(MakeGExtents());
        if (!ext)
            return;
        measure(ext.Get());
        Keep(obj, ext.Get());
    }
    // The common case: one primitive with the object's geometry record.
    void Refresh(IMObject* obj, uint32_t primitive, const void* geom);

    // True when the processor reports the valid box wholly outside its
    // area: the object draws nothing more. A box not valid is never outside.
    bool Outside(IMObject* gp);

    // Both steps in the order every drawing takes them: true when drawing
    // goes on.
    template <class Measure>
    bool Admit(IMObject* obj, IMObject* gp, Measure measure)
    {
        Refresh(obj, measure);
        return !Outside(gp);
    }
    bool Admit(IMObject* obj, IMObject* gp, uint32_t primitive, const void* geom)
    {
        Refresh(obj, primitive, geom);
        return !Outside(gp);
    }

private:
    bool NeedsMeasure(IMObject* obj) const;
    void Keep(IMObject* obj, IGeoProc* ext);

    GEXT3REC m_box{};
};
