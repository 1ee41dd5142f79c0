#pragma once
// What the box objects share (book, page, paragraph text, index): a
// rectangle from its top-left origin, a margin, a text colour and a font of
// the document's font table, a fill record of their own, the cached box,
// the factory and outline flags and the in-place editing flag. This base
// answers the ids whose behaviour does not depend on the kind: colours,
// the fill record, the data change (corners, font, the kind's derived
// boxes), font remap, box, snapping, scale, reference and key points and
// the handle drag. Each kind answers its own ids first and passes the rest.

#include <cstdint>

#include <drawkit.h>

#include "base/CKvwEntity.h"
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

    const GPOINT2D& Origin() const { return m_origin; }
    const GSIZE2& Size() const { return m_size; }
    IMObject* Font() const { return m_font; }
    bool Editing() const { return m_editing != 0; }

protected:
    // The kind's derived boxes after the corners are in order.
    virtual void Layout() {}
    // What the listing line is followed by (the title or text).
    virtual const char16_t* ListTail() { return u""; }
    // The kind's drag state, one for all its objects.
    virtual KvwBoxDrag& Drag() = 0;
    // Run when a drag starts on the handle `code`.
    virtual void OnHandle(uint32_t code) { (void)code; }

    // The processor of a draw message set up for this object, or null.
    IMObject* BeginDraw(void* parm);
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
    void QuickEdit();
    bool ShiftDown() const;
    // The box fields of a duplicate.
    void CopyBoxTo(CKvwBoxEntity* copy) const;
    // The short report of MSG_MDMEnumObjDataAlt: items without the common fields.
    void* ShortFields(void* parm, std::initializer_list<std::pair<const char16_t*, std::pair<void*, uint32_t>>> items);
    // Font, margin and text height across a transform.
    void TransformBox(const TMATD* m);

    GPOINT2D m_origin{0.0, 0.0};
    GSIZE2 m_size{2.0, 1.0};
    GSIZE2 m_margin{0.1, 0.05};
    uint32_t m_textColor = 0;
    uint32_t m_fontId = 0;
    uint32_t m_txFlags = 0;
    uint32_t m_justify = 3;
    double m_txHeight = 0.12;
    uint8_t m_factory = 0;
    uint8_t m_outline = 1;
    uint8_t m_editing = 0;
    MSGS_FStyleFillRec m_fill{};
    GEXT3REC m_ext{};
    IMObject* m_font = nullptr;   // the font table's drawing font, not counted

private:
    void* OnGetColor(MSGP);
    void* OnSetColor(MSGP);
    void* OnDataChanged(MSGP);
    void* OnRemapToDoc(MSGP);
    void* OnSnap(MSGP);
    void* OnScale(MSGP);
    void* OnCheckResize(MSGP);
    void* OnPrepResize(MSGP);
    void* OnKeyPoint(MSGP);
    void* OnListText(MSGP);

    KvwBoxKind m_kind;
};

// Justification names and values of the box objects' reports.
extern const char16_t kKvwJustifyTexts[];
extern const int32_t kKvwJustifyValues[];
