#pragma once
// What the box objects share (book, page, paragraph text, index, calendar,
// external link): the box record (KvwBoxRecord), a fill record of their
// own and the cached box. This base answers the ids whose behaviour does
// not depend on the kind: colours, the fill record, the data change
// (corners, font, the kind's derived boxes), font remap, box, snapping,
// scale, transform, reference and key points and the handle drag. Each
// kind answers its own ids first and passes the rest; its own fields it
// reads, writes and copies around the box record's.

#include <cstdint>

#include <drawkit.h>

#include "base/CKvwEntity.h"
#include "entities/KvwEntityRecord.h"
#include "entities/box/KvwBoxRecord.h"
#include "entities/box/KvwBox.h"
#include "entities/box/KvwBoxPoints.h"

// What differs by kind and is answered here.
struct KvwBoxKind {
    uint32_t type;
    uint32_t menu;       // popup kind code
    uint32_t nameText;   // plug-in texts of the type name and listing line
    uint32_t listText;
};

class KV_EXPORT CKvwBoxEntity : public CKvwEntity {
public:
    CKvwBoxEntity(IMObject* doc, IMObject* owner, const KvwBoxKind& kind);

    void* Msg(MSGDISPATCH) override;

    const GPOINT2D& Origin() const { return m_box.origin; }
    const GSIZE2& Size() const { return m_box.size; }
    IMObject* Font() const { return m_box.font; }
    bool Editing() const { return m_box.editing != 0; }

protected:
    // The kind's derived boxes after the corners are in order.
    virtual void Layout() {}
    // What the listing line is followed by (the title or text).
    virtual const char16_t* ListTail() { return u""; }
    // The kind's drag state, one for all its objects.
    virtual KvwBoxDrag& Drag() = 0;
    // Run when a drag starts on the handle `code`.
    virtual void OnHandle(uint32_t code) { (void)code; }
    // What a transform moves besides the box, its margin and its text
    // height (MSG_EntTransform), before the data change.
    virtual void TransformMore(TMATD* m) { (void)m; }

    // The processor of a draw message set up for this object, or null.
    IMObject* BeginDraw(void* parm);
    // How a pick or extents pass sees a box: its outline or its fill.
    enum class PickAs { Outline, Fill };
    // The set-up processor when the box's own drawing follows, else null:
    // an erased box fills the place it leaves, a pick or extents pass gets
    // the box as `pickAs`, and a box outside the view draws nothing.
    IMObject* BeginBoxDraw(void* parm, PickAs pickAs);
    // The resize handles while the box shows its resize frame.
    void DrawHandles(IMObject* gp);
    // Text in the box (left, top, right, bottom) through the in-place
    // editor while editing, else straight to the processor.
    void DrawText(IMObject* gp, IStr* text, const double box[4], uint8_t flag);
    bool IsPickOrExtents(IMObject* gp) const;
    bool Outside(IMObject* gp);
    void FillBox(IMObject* gp) { Rect(gp, MSG_GPFillRect2); }
    void Rect(IMObject* gp, uint32_t msg) const;
    void Rect(IMObject* gp, uint32_t msg, double x, double y, double w, double h) const;
    // The line colour's contrasting variant, opaque-marked, for guides.
    uint32_t GuideColor();
    // A document message with the object (MSG_DocDrawEnt {this, 1}).
    void RedrawSelf();
    void RedrawDoc();
    // The starts of in-place editing and of the quick-edit dialog.
    void StartTextEdit(IStr* text, bool enterEnds);
    // A double click on a box whose text is typed in place: the box's own
    // double-click event runs, unless shift is down; without one the text
    // is typed. Answers true.
    void* EditOnDblClick(void* parm, IStr* text);
    void QuickEdit();
    bool ShiftDown() const;
    // A duplicate (KvwNewDuplicate) with this box record, or null; the kind
    // copies its own fields and ends it with EndCopy.
    template <class T>
    static T* BeginCopy(T* self, const void* parm)
    {
        T* copy = KvwNewDuplicate(self, parm);
        if (copy)
            copy->m_box = self->m_box;
        return copy;
    }
    // A copy that replaces this box while its text is typed in place takes
    // the editor over with its own text (copyText, null for a kind that
    // types none); then the copy's derived boxes follow its fields.
    void* EndCopy(CKvwBoxEntity* copy, const void* parm, IStr* copyText);
    // The script commands the framed boxes answer alike, each answering
    // true: the text direction, the outline, and a flag of the kind's own
    // that only this box shows.
    void* FlipRtl();
    void* FlipOutline();
    void* Flip(uint8_t* flag);
    // The outline, and the editing frame in its colour while the text is
    // typed in place; `frame` false draws neither (the colour is still set).
    void DrawOutline(IMObject* gp, bool frame = true);
    // The margin's guide in the contrasting line colour.
    void DrawMarginGuide(IMObject* gp);
    // The short report of MSG_MDMEnumObjDataAlt: items without the common fields.
    void* ShortFields(void* parm, std::initializer_list<std::pair<const char16_t*, std::pair<void*, uint32_t>>> items);
    // Font, margin and text height across a transform.
    void TransformBox(const TMATD* m);

    KvwBoxRecord m_box;
    MSGS_FStyleFillRec m_fill{};
    GEXT3REC m_ext{};

private:
    void* OnGetColor(MSGP);
    void* OnSetColor(MSGP);
    void* OnDataChanged(MSGP);
    void* OnRemapToDoc(MSGP);
    void* OnSnap(MSGP);
    void* OnScale(MSGP);
    void* OnTransform(MSGP);
    void* OnCheckResize(MSGP);
    void* OnPrepResize(MSGP);
    void* OnKeyPoint(MSGP);
    void* OnListText(MSGP);

    KvwBoxKind m_kind;
};

// Justification names and values of the box objects' reports.
extern const char16_t kKvwJustifyTexts[];
extern const int32_t kKvwJustifyValues[];
