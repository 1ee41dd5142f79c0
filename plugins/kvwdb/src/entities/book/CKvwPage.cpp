/*
 * Implements the page: a titled box whose child objects are drawn on it, hit-tested through it and
 * transformed with it. Msg answers the page's own ids and leaves the shared box behaviour to
 * CKvwBoxEntity. Each change of placement, and each record read, ends with MSG_EntDataChanged so
 * that Layout recomputes the title box. The title is a string owned by the page, made in the
 * constructor and released in the destructor. The record stores the box, five flag bytes, the
 * style with the title format, the title and three zero bytes.
 */
#include "entities/book/CKvwPage.h"

#include "base/CommonFields.h"
#include "entities/KvwEntityRecord.h"
#include "entities/book/CKvwBook.h"
#include "tables/CKvwTableItem.h"

namespace {

constexpr KvwBoxKind kKind{KVWREC_PAGE, 115, 203, 204};
// The fixed part of the record; OnRecSize adds the title's stored size and the reserved bytes.
constexpr uint32_t kBodyFixed = 77;
constexpr uint32_t kReserved = 3;
constexpr char16_t kCommands[] = u"RTL;\0OUTLINE;\0QEDIT;\0SHOWMARGIN;\0";
// Ids follow the order of kCommands from 1. A null script text uses 0, which matches none and goes
// to the base.
enum : uint32_t { kCmdRtl = 1, kCmdOutline, kCmdQEdit, kCmdShowMargin };
constexpr char16_t kFormatTexts[] = u"none\0standard\0";
constexpr int32_t kFormatValues[] = {0, 1, -1};

} // namespace

CKvwPage::CKvwPage(IMObject* doc, IMObject* owner) : CKvwBoxEntity(doc, owner, kKind), m_title(MakeStr())
{
    Msg(MSG_EntSetProps, nullptr);
    Msg(MSG_EntDataChanged, nullptr);
}

CKvwPage::~CKvwPage()
{
    if (m_title)
        m_title->Release();
}

IMObject* MakeKvwPage(IMObject* doc, IMObject* owner)
{
    return new CKvwPage(doc, owner);
}

IMObject* MakeBookPage(IMObject* doc, const GPOINT2D& origin, const GSIZE2& size, IStr* title)
{
    MSGS_DocMakeEnt make{OBJKIND_PAGE, nullptr};
    // From yields null when the document made nothing, or made something that is not a page.
    CKvwPage* page = CKvwPage::From(static_cast<IMObject*>(MsgTo(doc, MSG_DocMakeEnt, &make)));
    if (!page)
        return nullptr;
    if (title && page->Title())
        page->Title()->StrSetStr(title);
    // Placing runs the data change, so the title box is laid out before the page is returned.
    page->Place(origin, size, 0.12);
    return page;
}

void CKvwPage::Place(const GPOINT2D& origin, const GSIZE2& size, double txHeight)
{
    m_box.origin = origin;
    m_box.size = size;
    m_box.txHeight = txHeight;
    Msg(MSG_EntDataChanged, nullptr);
}

KvwBoxDrag& CKvwPage::Drag()
{
    return KvwBoxDragOf<CKvwPage>();
}

void CKvwPage::Layout()
{
    m_box.InnerBox(m_titleBox);
    // The title box keeps the inner box's top and sides and ends one text height plus the vertical
    // margin lower. Example: top 5, height 0.12 and margin 0.05 give a bottom of 4.83.
    m_titleBox[3] = m_titleBox[1] - m_box.txHeight - m_box.margin.cy;
}

void* CKvwPage::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DbDropRcv: return OnDropRcv(MPPTR);
    case MSG_EntCanRcvDrop: return IM_RTN_TRUE;
    case MSG_EntDblClick: return OnDblClick(MPPTR);
    case MSG_EntHitTest: return OnHitTest(MPPTR);
    // Enter does not end this edit. MSG_EntEditNewText instead clears the title first and lets
    // Enter end the edit.
    case MSG_EntTxEdit: StartTextEdit(m_title, false); return IM_RTN_NULL;
    // The base's answer is reduced to a boolean: any non-null result counts as handled.
    case MSG_EntLeftClick: return MsgParmBool(CKvwBoxEntity::Msg(MSGID, MPPTR) != nullptr);
    case MSG_EntDraw: return OnDraw(MPPTR);
    case MSG_EntDuplicate: return OnDuplicate(MPPTR);
    case MSG_EntEditNewText:
        if (m_title)
            m_title->StrClear();
        StartTextEdit(m_title, true);
        return IM_RTN_NULL;
    case MSG_MDMEnumObjData: return OnEnumData(MPPTR);
    case MSG_MDMEnumObjDataAlt:
        return ShortFields(MPPTR, {{u"text", {&m_title, MDT_STR}}, {u"outline", {&m_box.outline, MDT_BOOL}},
                                      {u"size", {&m_box.size, MDT_SIZE2}}, {u"txheight", {&m_box.txHeight, MDT_DOUBLE}},
                                      {u"txcolor", {&m_box.textColor, MDT_COLOR}}});
    case MSG_ScriptRunText: return OnScript(MPPTR);
    case MSG_DocReadRec: return OnReadRec(MPPTR);
    case MSG_DocWriteRec: return OnWriteRec(MPPTR);
    case MSG_DocRecSize: return OnRecSize(MPPTR);
    }
    return CKvwBoxEntity::Msg(MSGID, MPPTR);
}

// An object dropped on a page joins it; a page goes to the book the page
// lies in, and is refused elsewhere.
void* CKvwPage::OnDropRcv(MSGP)
{
    MPARMPTR(IMObject*, obj);
    // A page cannot be dropped on itself.
    if (!obj || obj == static_cast<IMObject*>(this))
        return IM_RTN_FALSE;
    if (MsgU32(obj->Msg(MSG_DbOType, nullptr)) == OBJKIND_PAGE) {
        // A dropped page is handed to a parent book and is not appended to this page.
        auto* parent = static_cast<IMObject*>(Msg(MSG_DbParent, nullptr));
        if (parent && MsgU32(parent->Msg(MSG_DbOType, nullptr)) == OBJKIND_BOOK)
            return parent->Msg(MSG_DbDropRcv, obj);
        return IM_RTN_FALSE;
    }
    Msg(MSG_DbAppend, obj);
    // A dropped entity takes this page's document.
    if (auto* ent = dynamic_cast<CKvwEntity*>(obj))
        ent->SetDocument(Document());
    RedrawSelf();
    return IM_RTN_TRUE;
}

void* CKvwPage::OnDblClick(MSGP)
{
    // A factory page answers false instead of starting an edit of the title.
    return m_box.factory ? IM_RTN_FALSE : EditOnDblClick(MPPTR, m_title);
}

// The page, or the last of its children that the point hits.
void* CKvwPage::OnHitTest(MSGP)
{
    MPARMPTR(MSGS_EntHitTest*, m);
    if (!m || !KvwInBox(m_box.origin, m_box.size, m->pt))
        return IM_RTN_NULL;
    void* hit = static_cast<IMObject*>(this);
    if (ObjRef<IDbEnumObj> walk{DbGetEnum()}) {
        while (IDbObject* child = walk->DbEnumNext()) {
            // Each pickable child except the excluded one is tested. A later hit replaces an
            // earlier one, so the last matching child wins, and the page itself is the answer when
            // none hits.
            if (child == m->exclude || !MsgBool(child->Msg(MSG_EntIsPickable, nullptr)))
                continue;
            if (void* r = child->Msg(MSG_EntHitTest, m))
                hit = r;
        }
    }
    return hit;
}

void* CKvwPage::OnDraw(MSGP)
{
    IMObject* gp = BeginBoxDraw(MPPTR, PickAs::Outline);
    if (!gp)
        return IM_RTN_NULL;
    FillBox(gp);
    gp->Msg(MSG_GPSetTextColor, MsgParm(m_box.textColor));
    // The drawing order is fill, title, children, outline, margin guide, then handles on top.
    // Children are drawn only through a geometry processor.
    if (m_showTitle)
        DrawText(gp, m_title, m_titleBox, 0);
    if (auto* engine = dynamic_cast<IGeoProc*>(gp))
        EnumSublistGeo(engine);
    DrawOutline(gp);
    if (m_showMargin)
        DrawMarginGuide(gp);
    DrawHandles(gp);
    return IM_RTN_NULL;
}

void* CKvwPage::OnDuplicate(MSGP)
{
    CKvwPage* copy = BeginCopy(this, MPPTR);
    if (!copy)
        return IM_RTN_NULL;
    // The title text is copied into the copy's own string, not shared.
    if (copy->m_title && m_title)
        copy->m_title->StrSetStr(m_title);
    copy->m_showMargin = m_showMargin;
    copy->m_showTitle = m_showTitle;
    copy->m_indexPage = m_indexPage;
    copy->m_titleFormat = m_titleFormat;
    return EndCopy(copy, MPPTR, copy->m_title);
}

void CKvwPage::TransformMore(TMATD* m)
{
    // Children move with the page under every transform the box takes.
    TFormSublistEnts(m);
}

void* CKvwPage::OnEnumData(MSGP)
{
    return KvwEnumFields(this, MPPTR, u"Page",
        {{u"origin", &m_box.origin, MDT_PT2}, {u"size", &m_box.size, MDT_SIZE2}, {u"page_margin", &m_box.margin, MDT_SIZE2},
            {u"outline", &m_box.outline, MDT_BOOL}, {u"show_margin", &m_showMargin, MDT_BOOL},
            {u"page_title", &m_title, MDT_STR}, {u"show_title", &m_showTitle, MDT_BOOL},
            {u"txheight", &m_box.txHeight, MDT_DOUBLE}, {u"txcolor", &m_box.textColor, MDT_COLOR},
            {u"txflags", &m_box.txFlags, MDT_HEX}, {u"font", &m_box.fontId, MDT_REF66},
            {u"justify", &m_box.justify, MDT_ENUM, kKvwJustifyTexts, kKvwJustifyValues},
            {u"title_format", &m_titleFormat, MDT_ENUM, kFormatTexts, kFormatValues},
            {u"index_page", &m_indexPage, MDT_BOOL}, {u"factory", &m_box.factory, MDT_BOOL}});
}

void* CKvwPage::OnScript(MSGP)
{
    MPARMPTR(const char16_t*, text);
    MSGS_SvcFindStr find{kCommands, text ? text : u""};
    switch (text ? MsgU32(MsgTo(pgp[hServices], MSG_SvcFindStr, &find)) : 0) {
    case kCmdRtl: return FlipRtl();
    case kCmdOutline: return FlipOutline();
    case kCmdQEdit: QuickEdit(); return IM_RTN_TRUE;
    case kCmdShowMargin: return Flip(&m_showMargin);
    }
    return CKvwBoxEntity::Msg(MSG_ScriptRunText, MPPTR);
}

void* CKvwPage::OnReadRec(MSGP)
{
    ObjRef<IStr> title(MakeStr());
    // Fields are read into locals and a temporary title, and committed only once the reserved
    // bytes are skipped and the reader is still good.
    void* r = KvwReadRecord(this, MPPTR, [this, &title](CBlockReader& in, uint32_t version) {
        KvwBoxRecord box = m_box;
        uint16_t body = 0;   // one layout so far
        uint8_t showMargin = 0, showTitle = 0, indexPage = 0;
        uint32_t format = 0;
        if (!box.ReadFramedHead(in, &body) ||
            !KvwReadFlags(in, {&box.factory, &box.outline, &showMargin, &showTitle, &indexPage}) ||
            !box.ReadStyle(in, &format) || !title || !KvwReadRecStr(title.Get(), in, version))
            return false;
        in.Skip(kReserved);
        if (!in.Ok())
            return false;
        m_box = box;
        m_showMargin = showMargin;
        m_showTitle = showTitle;
        m_indexPage = indexPage;
        m_titleFormat = format;
        m_title->StrSetStr(title.Get());
        return true;
    });
    // Clearing the font pointer makes the data change resolve it again from the font id just read.
    m_box.font = nullptr;
    Msg(MSG_EntDataChanged, nullptr);
    return r;
}

void* CKvwPage::OnWriteRec(MSGP)
{
    auto* w = static_cast<const MSGS_DocWriteRec*>(MPPTR);
    // A missing parameter writes with version 0. The version decides how the title string is
    // stored, as it does in OnRecSize.
    const uint32_t version = w ? w->version : 0;
    return KvwWriteRecord(this, MPPTR, [this, version](CBlockWriter& out) {
        m_box.WriteFramedHead(out, 0);
        // The flag bytes go in the order OnReadRec reads them: factory, outline, margin guide,
        // title, index page.
        for (uint8_t v : {m_box.factory, m_box.outline, m_showMargin, m_showTitle, m_indexPage})
            out.Put8(v);
        m_box.WriteStyle(out, static_cast<uint8_t>(m_titleFormat));
        KvwWriteRecStr(m_title, out, version);
        for (uint32_t i = 0; i < kReserved; ++i)
            out.Put8(0);
    });
}

void* CKvwPage::OnRecSize(MSGP)
{
    // The parameter is the version, so the size follows the same string encoding as the write.
    return MRTNVAL(kBodyFixed + KvwRecStrSize(m_title, MsgU32(MPPTR)) + kReserved);
}
