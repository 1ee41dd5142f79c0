/*
 * Lists the drawing's sheets in a box and turns a click into a change of current sheet. Each
 * drawing asks the document for its sheets, lays them out column by column in the text box, and
 * keeps that layout. A left click then maps the last hit-test point through KvwIndexPosition onto
 * a freshly fetched list. The record holds only the box, the outline flag, the index kind and an
 * options word with a numbering bit. These are read into copies and committed only when every read
 * succeeds.
 */
#include "entities/book/CKvwIndex.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "base/CommonFields.h"
#include "entities/KvwEntityRecord.h"

namespace {

constexpr KvwBoxKind kKind{KVWREC_INDEX, 121, 224, 225};
// Answered for MSG_DocRecSize; the body written by OnWriteRec has no part of variable length.
constexpr uint32_t kBodySize = 77;
// The bit of the options word that turns numbering on; any other bits are dropped on read.
constexpr uint32_t kNumbered = 1;
constexpr char16_t kKindTexts[] = u"sheets\0";
constexpr int32_t kKindValues[] = {0, -1};
// Indexed by m_kind in ListTail; a kind past its end gets an empty tail.
constexpr const char16_t* kKindNames[] = {u"sheets"};
// More rows than any drawing has sheets: a huge box with a tiny pitch
// still counts in range.
constexpr double kMostRows = 1 << 30;

bool Skipped(const char16_t* name)
{
    // Names are compared through the services' MSG_SvcWCmpI, where a zero result counts as equal.
    // A null sheet name is compared as empty, so that sheet is listed.
    for (const char16_t* skip : {u"Index", u"COMMON"}) {
        MSGS_SvcWCmpI m{name ? name : u"", skip};
        if (MsgI32(MsgTo(pgp[hServices], MSG_SvcWCmpI, &m)) == 0)
            return true;
    }
    return false;
}

} // namespace

int64_t KvwIndexPosition(const KvwIndexLayout& l, uint32_t count, double x, double y)
{
    // A layout never drawn, or drawn with no sheets or a bad pitch, has zero rows and columns and
    // matches nothing.
    if (l.cols == 0 || l.rows == 0 || !(l.pitch > 0) || !(l.colWidth > 0) || !std::isfinite(l.pitch) ||
        !std::isfinite(l.colWidth))
        return -1;
    // trunc rounds toward zero, so a point less than one cell left of or above the list still
    // lands in column or row 0.
    const double c = std::trunc((x - l.left) / l.colWidth);
    const double r = std::trunc((l.top - y) / l.pitch);
    if (!std::isfinite(c) || !std::isfinite(r) || c < 0 || r < 0 || c >= l.cols || r >= l.rows)
        return -1;
    // Positions run down each column first. With 3 rows, column 1 and row 1 give 3 × 1 + 1 = 4,
    // which counts only if there are more than 4 names.
    const int64_t k = int64_t{l.rows} * static_cast<int64_t>(c) + static_cast<int64_t>(r);
    return k < count ? k : -1;
}

CKvwIndex::CKvwIndex(IMObject* doc, IMObject* owner) : CKvwBoxEntity(doc, owner, kKind)
{
    // These defaults are set before MSG_EntSetProps and the colours after it. The data change
    // comes last so the text box is laid out from all of them.
    m_box.margin = {0.1, 0.1};
    m_box.txHeight = 0.3;
    m_box.justify = 1;
    Msg(MSG_EntSetProps, nullptr);
    m_fill.color = 0;
    m_box.textColor = 0xFFFF0000;
    Msg(MSG_EntDataChanged, nullptr);
}

IMObject* MakeKvwIndex(IMObject* doc, IMObject* owner)
{
    return new CKvwIndex(doc, owner);
}

KvwBoxDrag& CKvwIndex::Drag()
{
    return KvwBoxDragOf<CKvwIndex>();
}

void CKvwIndex::Layout()
{
    // The text box is the inner box, held as left, top, right, bottom; OnDraw lays the names out
    // in it.
    m_box.InnerBox(m_textBox);
}

const char16_t* CKvwIndex::ListTail()
{
    return m_kind < std::size(kKindNames) ? kKindNames[m_kind] : u"";
}

void* CKvwIndex::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_EntHitTest: {
        MPARMPTR(const MSGS_EntHitTest*, m);
        if (!m)
            return IM_RTN_NULL;
        // The point is kept because OnClick takes no parameter and maps this point through the
        // last layout.
        m_lastHit = m->pt;
        return KvwInBox(m_box.origin, m_box.size, m->pt) ? static_cast<IMObject*>(this) : IM_RTN_NULL;
    }
    case MSG_EntLeftClick: return OnClick();
    case MSG_EntDraw: return OnDraw(MPPTR);
    case MSG_EntDuplicate: return OnDuplicate(MPPTR);
    case MSG_CmdSetColor: {
        MPARMPTR(const MSGS_EntSetColor*, m);
        // Only the text colour is kept here; other selectors go to the entity base. The current
        // command's cursor is redrawn either way.
        if (m && m->selector == COLORSEL_TEXT)
            m_box.textColor = m->color;
        else
            CKvwEntity::Msg(MSG_EntSetColor, MPPTR);
        MSGS_DocDrawCursor cursor{pgp[hCurCmd], nullptr};
        MsgTo(Document(), MSG_DocDrawCursor, &cursor);
        return IM_RTN_NULL;
    }
    case MSG_EntSetFactory:
    case MSG_EntIsFactory:
    case MSG_EntGetInfo:
    case MSG_EntGetKeyPoint:
    case MSG_MDMEnumObjDataAlt:
    case MSG_DlgEditRedraw:
    case MSG_TxEditBegin:
    case MSG_TxEditEnd:
    case MSG_EntRightClick:
        // The index has no factory, reference point, key points, short
        // report or in-place editing: the entity base answers.
        return CKvwEntity::Msg(MSGID, MPPTR);
    case MSG_MDMEnumObjData: return OnEnumData(MPPTR);
    case MSG_DocReadRec: return OnReadRec(MPPTR);
    case MSG_DocWriteRec: return OnWriteRec(MPPTR);
    case MSG_DocRecSize: return MRTNVAL(kBodySize);
    }
    return CKvwBoxEntity::Msg(MSGID, MPPTR);
}

std::vector<IMObject*> CKvwIndex::Sheets() const
{
    std::vector<IMObject*> out;
    // A document with no entity list gives an empty index.
    auto* list = static_cast<IDbObject*>(MsgTo(Document(), MSG_DocGetEntList, nullptr));
    if (!list)
        return out;
    if (ObjRef<IDbEnumObj> walk{list->DbGetEnum()}) {
        // Only sheets are walked, in the list's order, which is also the order of the numbers and
        // of the positions.
        walk->DbEnumOnlySheets();
        while (IDbObject* sheet = walk->DbEnumNext())
            if (!Skipped(static_cast<const char16_t*>(sheet->Msg(MSG_EntSheetName, nullptr))))
                out.push_back(sheet);
    }
    return out;
}

void* CKvwIndex::OnDraw(MSGP)
{
    IMObject* gp = BeginBoxDraw(MPPTR, PickAs::Fill);
    if (!gp)
        return IM_RTN_NULL;
    FillBox(gp);
    gp->Msg(MSG_GPSetTextColor, MsgParm(m_box.textColor));
    // The layout: as many rows as whole pitches fit, then as many columns
    // as the names need. A pitch that is not a positive number lays out
    // nothing, and a click then selects nothing.
    const std::vector<IMObject*> sheets = Sheets();
    const uint32_t n = static_cast<uint32_t>(sheets.size());
    KvwIndexLayout& l = m_layout;
    // The layout is rebuilt at every drawing, and a later click is mapped through it.
    l = {};
    l.left = m_textBox[0];
    l.top = m_textBox[1];
    l.pitch = 2 * m_box.margin.cy + m_box.txHeight;
    if (n != 0 && l.pitch > 0 && std::isfinite(l.pitch)) {
        // Example: a text box 2.0 high, with margin.cy 0.1 and text height 0.3, gives pitch 0.5
        // and 4 rows. Ten sheets then need (4 − 1 + 10) / 4 = 3 columns, and the last column holds
        // 2 names.
        double rows = std::floor((m_textBox[1] - m_textBox[3]) / l.pitch);
        // A box lower than one pitch, or one whose height is NaN, still gets one row.
        if (!(rows >= 1))
            rows = 1;
        // The cap keeps the cast to uint32_t in range.
        l.rows = static_cast<uint32_t>(std::min(rows, kMostRows));
        l.cols = static_cast<uint32_t>((uint64_t{l.rows} - 1 + n) / l.rows);
        l.colWidth = (m_textBox[2] - m_textBox[0]) / l.cols;
    }
    if (l.cols != 0) {
        double box[4] = {l.left, l.top, l.left + l.colWidth, l.top - l.pitch};
        ObjRef<IStr> line(MakeStr());
        uint32_t number = 1, row = 0;
        for (IMObject* sheet : sheets) {
            std::u16string text;
            // Numbers start at 1 and follow the list order, so a sheet's number shifts when sheets
            // before it come or go.
            if (m_numbered) {
                const std::string num = std::to_string(number++);
                text.assign(num.begin(), num.end());
                text += u". ";
            }
            if (auto* name = static_cast<const char16_t*>(sheet->Msg(MSG_EntSheetName, nullptr)))
                text += name;
            line->StrSet(text.c_str());
            MSGS_GPFontText2 m{m_box.font, m_box.txHeight, line.Get(), box, 0, nullptr, nullptr, nullptr, m_box.justify};
            gp->Msg(MSG_GPFontText2, &m);
            // After the last row, the cell moves to the top of the next column.
            if (++row < l.rows) {
                box[1] -= l.pitch;
                box[3] -= l.pitch;
            } else {
                row = 0;
                box[0] += l.colWidth;
                box[2] += l.colWidth;
                box[1] = l.top;
                box[3] = l.top - l.pitch;
            }
        }
    }
    if (m_box.outline)
        Rect(gp, MSG_GPRect2);
    // The container marker is drawn only through a geometry processor, and only when the object
    // reports contents.
    if (auto* engine = dynamic_cast<IGeoProc*>(gp); engine && MsgBool(Msg(MSG_DbAskHasContents, nullptr)))
        DrawContainerMarker(engine, m_box.origin.x, m_box.origin.y, m_box.size.cx, m_box.size.cy);
    DrawHandles(gp);
    return IM_RTN_NULL;
}

// The sheet under the last hit point, by the layout of the last drawing.
void* CKvwIndex::OnClick()
{
    // The list is fetched again. If sheets were removed since the drawing, positions at or past
    // the new count give -1, so the index stays in range.
    const std::vector<IMObject*> sheets = Sheets();
    const int64_t k =
        KvwIndexPosition(m_layout, static_cast<uint32_t>(sheets.size()), m_lastHit.x, m_lastHit.y);
    if (k < 0)
        return IM_RTN_FALSE;
    MsgTo(Document(), MSG_DocSetCurSheet, sheets[static_cast<size_t>(k)]);
    MsgTo(Document(), MSG_DocRedraw, nullptr);
    return IM_RTN_TRUE;
}

void* CKvwIndex::OnDuplicate(MSGP)
{
    CKvwIndex* copy = BeginCopy(this, MPPTR);
    if (!copy)
        return IM_RTN_NULL;
    copy->m_numbered = m_numbered;
    // The copy never starts in in-place editing.
    copy->m_box.editing = 0;
    return EndCopy(copy, MPPTR, nullptr);
}

void* CKvwIndex::OnEnumData(MSGP)
{
    return KvwEnumFields(this, MPPTR, u"Index_Text",
        {{u"index_type", &m_kind, MDT_ENUM, kKindTexts, kKindValues}, {u"origin", &m_box.origin, MDT_PT2},
            {u"size", &m_box.size, MDT_SIZE2}, {u"txheight", &m_box.txHeight, MDT_DOUBLE},
            {u"txmargin", &m_box.margin, MDT_SIZE2}, {u"txcolor", &m_box.textColor, MDT_COLOR},
            {u"outline", &m_box.outline, MDT_BOOL}, {u"number", &m_numbered, MDT_BOOL},
            {u"txflags", &m_box.txFlags, MDT_HEX}, {u"font", &m_box.fontId, MDT_REF66},
            {u"justify", &m_box.justify, MDT_ENUM, kKvwJustifyTexts, kKvwJustifyValues}});
}

void* CKvwIndex::OnReadRec(MSGP)
{
    // Fields are read into copies and committed only when everything was read, so a short or bad
    // record leaves the index as it was.
    void* r = KvwReadRecord(this, MPPTR, [this](CBlockReader& in, uint32_t) {
        KvwBoxRecord box = m_box;
        uint16_t body = 0;   // one layout so far
        uint32_t kind = 0;
        if (!box.ReadFramedHead(in, &body) || !KvwReadFlags(in, {&box.outline}) || !box.ReadStyle(in, &kind))
            return false;
        const uint32_t options = in.Get32();
        if (!in.Ok())
            return false;
        m_box = box;
        m_kind = kind;
        m_numbered = (options & kNumbered) ? 1 : 0;
        return true;
    });
    // The font pointer is dropped whatever the outcome; the data change then resolves the font
    // again and lays out the text box.
    m_box.font = nullptr;
    Msg(MSG_EntDataChanged, nullptr);
    return r;
}

void* CKvwIndex::OnWriteRec(MSGP)
{
    return KvwWriteRecord(this, MPPTR, [this](CBlockWriter& out) {
        // The order mirrors OnReadRec: the framed head with body layout 0, the outline byte, the
        // style with the kind as one byte, then the options word.
        m_box.WriteFramedHead(out, 0);
        out.Put8(m_box.outline);
        m_box.WriteStyle(out, static_cast<uint8_t>(m_kind));
        out.Put32(m_numbered ? kNumbered : 0);
    });
}
