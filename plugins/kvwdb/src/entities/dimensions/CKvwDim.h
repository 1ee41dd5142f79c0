#pragma once
// What the four dimension objects share: the style each carries as the
// front of its record, the dimension text that replaces the style's
// template, the font of the document's font table that measures and draws
// the value, the text item, the arrowheads, the class colour, and the
// answers that do not depend on the kind (scale, base point, transform and
// listing; the text base answers colour, font remap and type). The messages
// whose answer is the kind's own (drawing, fields, records, duplicate, the
// points a transform moves) come here and go to the kind's overrides.

#include <cstdint>
#include <initializer_list>

#include <drawkit.h>

#include "entities/text/CKvwTextEntity.h"
#include "entities/KvwEntityRecord.h"
#include "entities/text/KvwTextItem.h"
#include "entities/dimensions/KvwDimFormat.h"

// The parts of a dimension that differ by kind and that this base answers
// for: its record type, the plug-in texts of its type name and listing line,
// the size of its body after the shared front and before the dimension
// text, and whether it draws for the second to fourth draw messages too (the
// linear kind draws for the first only).
struct KvwDimKind {
    uint32_t type;
    uint32_t nameText;
    uint32_t listText;
    uint32_t bodyFixed;
    bool everyDraw;
};

class KV_EXPORT CKvwDim : public CKvwTextEntity {
public:
    CKvwDim(IMObject* doc, IMObject* owner, const KvwDimKind& kind);
    ~CKvwDim() override;

    void* Msg(MSGDISPATCH) override;

    const DIMSTYLE& Style() const { return *m_style; }
    IStr* DimText() const { return m_dimText; }
    IStr* WorkText() const { return m_work; }
    uint32_t FontId() const { return m_textItem.fontId; }
    IMObject* Font() const { return m_textItem.Font(); }

protected:
    // The kind's answers.
    virtual void* OnDraw(MSGP) = 0;
    virtual void* OnDuplicate(MSGP) = 0;
    virtual void* OnEnumData(MSGP) = 0;
    virtual void* OnReadRec(MSGP) = 0;
    virtual void* OnWriteRec(MSGP) = 0;
    // The kind's points that a transform moves; the base marks the box stale.
    virtual void MovePoints(const TMATD& m) = 0;
    uint32_t* FontIdField() override { return &m_textItem.fontId; }
    // The listing line and the stored size, for a kind that adds to them.
    virtual void* OnListText(MSGP);
    virtual void* OnRecSize(MSGP);

    // Run by each kind's constructor once its record is made. style: the
    // front of the kind's record (style, then geometry); base: its base
    // point. Sets the class colour, the texts and the style's first values;
    // the ordinate kind keeps no dimension text.
    void InitDim(DIMSTYLE* style, GPOINT2D* base, bool dimText);

    // The template a drawing formats: the dimension text when it is not
    // empty, else the style's.
    const char16_t* Template() const;
    bool HasOwnText() const { return m_dimText && m_dimText->StrLength() != 0; }
    // The field the metadata manager writes the dimension text into.
    IStr** DimTextField() { return &m_dimText; }

    // The text item for the next text: height from the style, stretch 1,
    // line spacing 1.5, no box yet.
    void SetText(const GPOINT2D& at, double bearing, uint32_t justification, uint32_t flags);
    // The width of the work text in the text item, 0 without a font.
    double TextWidth(IMObject* gp);
    // The background colour as fill, then the work text when there is a font.
    void DrawText(IMObject* gp, bool mask);
    // The five-point outline around the work text.
    void DrawToleranceBox(IMObject* gp);
    // Drawing helpers.
    // The processor a draw message carries, set up for this object; null
    // when the message carries none.
    IMObject* BeginDraw(void* parm);
    // The point t along dir from p.
    static GPOINT2D At(const GPOINT2D& p, double t, const GPOINT2D& dir)
    {
        return {p.x + t * dir.x, p.y + t * dir.y};
    }
    static void Line(IMObject* gp, const GPOINT2D& a, const GPOINT2D& b);
    // The doubles of a body in their order.
    static void ReadDoubles(CBlockReader& in, std::initializer_list<double*> fields);
    static void WriteDoubles(CBlockWriter& out, std::initializer_list<double> values);
    void ArrowHead(IMObject* gp, const GPOINT2D& tip, double direction);

    // A duplicate's share: font id and font, the dimension text and the
    // template copied into the copy's own strings.
    void CopyDimTo(CKvwDim* copy) const;
    // The kind's record copied into another's, each keeping its own template.
    template <class Rec>
    static void CopyRecord(Rec* to, const Rec& from)
    {
        IStr* own = to->style.fmtText;
        *to = from;
        to->style.fmtText = own;
    }

    // A copy of self of class Kind: its record (rec names it, each keeping
    // its own template), the font and the dimension texts.
    template <class Kind, class Rec>
    static Kind* DuplicateDim(Kind* self, const void* parm, Rec Kind::*rec)
    {
        Kind* copy = KvwNewDuplicate(self, parm);
        if (!copy)
            return nullptr;
        CopyRecord(&(copy->*rec), self->*rec);
        self->CopyDimTo(copy);
        return copy;
    }

    // A kind's record read: the front, the kind's own fields (body(in, r)
    // into a copy of *rec), then the dimension text; the object takes what
    // was read only once all of it is read.
    template <class Rec, class Body>
    void* ReadDimRecord(const void* parm, Rec* rec, Body body)
    {
        return KvwReadRecord(this, parm, [this, rec, &body](CBlockReader& in, uint32_t version) {
            Rec r = *rec;
            ObjRef<IStr> tmpl(MakeStr()), text(MakeStr());
            if (!tmpl || !text || !ReadFront(in, version, &r.style, tmpl.Get()))
                return false;
            body(in, r);
            if (!in.Ok() || !ReadDimText(in, version, text.Get()))
                return false;
            CopyRecord(rec, r);
            TakeRead(r.style, tmpl.Get(), text.Get());
            return true;
        });
    }

    // A kind's record written: the front, the kind's own fields (body(out)),
    // then the dimension text.
    template <class Body>
    void* WriteDimRecord(const void* parm, Body body)
    {
        auto* m = static_cast<const MSGS_DocWriteRec*>(parm);
        const uint32_t version = m ? m->version : 0;
        return KvwWriteRecord(this, parm, [this, version, &body](CBlockWriter& out) {
            KvwWriteDimFront(out, version, *m_style);
            body(out);
            WriteDimText(out, version);
        });
    }

    // The front of the body and, at its end, the dimension text.
    bool ReadFront(CBlockReader& in, uint32_t version, DIMSTYLE* into, IStr* tmpl) const;
    bool ReadDimText(CBlockReader& in, uint32_t version, IStr* into) const;
    void WriteDimText(CBlockWriter& out, uint32_t version) const;
    // The front's size and the dimension text's size for the version.
    uint32_t SharedSize(uint32_t version) const;
    // Takes what a body read: the style (keeping this template) and the two texts.
    void TakeRead(const DIMSTYLE& style, IStr* tmpl, IStr* dimText);

    // The linear kind takes the current font when its id names none.
    bool m_fontFallBack = false;

private:
    void* OnDataChanged(MSGP);
    void* OnTransform(MSGP);
    void* OnScale(MSGP);
    void* OnGetInfo(MSGP);
    void* OnGetKeyPoint(MSGP);

    KvwDimKind m_kind;
    DIMSTYLE* m_style = nullptr;
    GPOINT2D* m_base = nullptr;
    IStr* m_dimText = nullptr;      // owned
    IStr* m_work = nullptr;         // owned
    // The font and the record of the text drawn next.
    KvwTextItem m_textItem;
};
