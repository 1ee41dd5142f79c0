#include "entities/book/CKvwPage.h"

#include "base/CommonFields.h"
#include "entities/KvwEntityRecord.h"
#include "entities/book/CKvwBook.h"
#include "tables/CKvwTableItem.h"

namespace {

constexpr KvwBoxKind kKind{KVWREC_PAGE, 115, 203, 204};
constexpr uint32_t kBodyFixed = 77;
constexpr uint32_t kReserved = 3;
constexpr uint32_t kRtl = 0x200;
constexpr uint32_t kEditColor = 0xFF0000FF;
constexpr char16_t kCommands[] = u"RTL;\0OUTLINE;\0QEDIT;\0SHOWMARGIN;\0";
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
    CKvwPage* page = CKvwPage::From(static_cast<IMObject*>(MsgTo(doc, MSG_DocMakeEnt, &make)));
    if (!page)
        return nullptr;
    if (title && page->Title())
        page->Title()->StrSetStr(title);
    page->Place(origin, size, 0.12);
    return page;
}

void CKvwPage::Place(const GPOINT2D& origin, const GSIZE2& size, double txHeight)
{
    m_origin = origin;
    m_size = size;
    m_txHeight = txHeight;
    Msg(MSG_EntDataChanged, nullptr);
}

KvwBoxDrag& CKvwPage::Drag()
{
    return KvwBoxDragOf<CKvwPage>();
}

void CKvwPage::Layout()
{
    m_titleBox[0] = m_origin.x + m_margin.cx;
    m_titleBox[1] = m_origin.y - m_margin.cy;
    m_titleBox[2] = m_origin.x + m_size.cx - m_margin.cx;
    m_titleBox[3] = m_titleBox[1] - m_txHeight - m_margin.cy;
}

void* CKvwPage::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DbDropRcv: return OnDropRcv(MPPTR);
    case MSG_EntCanRcvDrop: return IM_RTN_TRUE;
    case MSG_EntDblClick: return OnDblClick(MPPTR);
    case MSG_EntHitTest: return OnHitTest(MPPTR);
    case MSG_EntTxEdit: StartTextEdit(m_title, false); return IM_RTN_NULL;
    case MSG_EntLeftClick: return MsgParmBool(CKvwBoxEntity::Msg(MSGID, MPPTR) != nullptr);
    case MSG_EntDraw: return OnDraw(MPPTR);
    case MSG_EntDuplicate: return OnDuplicate(MPPTR);
    case MSG_EntTransform: return OnTransform(MPPTR);
    case MSG_EntEditNewText:
        if (m_title)
            m_title->StrClear();
        StartTextEdit(m_title, true);
        return IM_RTN_NULL;
    case MSG_MDMEnumObjData: return OnEnumData(MPPTR);
    case MSG_MDMEnumObjDataAlt:
        return ShortFields(MPPTR, {{u"text", {&m_title, MDT_STR}}, {u"outline", {&m_outline, MDT_BOOL}},
                                      {u"size", {&m_size, MDT_SIZE2}}, {u"txheight", {&m_txHeight, MDT_DOUBLE}},
                                      {u"txcolor", {&m_textColor, MDT_COLOR}}});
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
    if (!obj || obj == static_cast<IMObject*>(this))
        return IM_RTN_FALSE;
    if (MsgU32(obj->Msg(MSG_DbOType, nullptr)) == OBJKIND_PAGE) {
        auto* parent = static_cast<IMObject*>(Msg(MSG_DbParent, nullptr));
        if (parent && MsgU32(parent->Msg(MSG_DbOType, nullptr)) == OBJKIND_BOOK)
            return parent->Msg(MSG_DbDropRcv, obj);
        return IM_RTN_FALSE;
    }
    Msg(MSG_DbAppend, obj);
    if (auto* ent = dynamic_cast<CKvwEntity*>(obj))
        ent->SetDocument(Document());
    RedrawSelf();
    return IM_RTN_TRUE;
}

void* CKvwPage::OnDblClick(MSGP)
{
    if (m_factory)
        return IM_RTN_FALSE;
    if (!ShiftDown() && CDbEntity::Msg(MSG_EntDblClick, MPPTR))
        return IM_RTN_TRUE;
    StartTextEdit(m_title, false);
    return IM_RTN_TRUE;
}

// The page, or the last of its children that the point hits.
void* CKvwPage::OnHitTest(MSGP)
{
    MPARMPTR(MSGS_EntHitTest*, m);
    if (!m || !KvwInBox(m_origin, m_size, m->pt))
        return IM_RTN_NULL;
    void* hit = static_cast<IMObject*>(this);
    if (ObjRef<IDbEnumObj> walk{DbGetEnum()}) {
        while (IDbObject* child = walk->DbEnumNext()) {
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
    IMObject* gp = BeginDraw(MPPTR);
    if (!gp)
        return IM_RTN_NULL;
    if (MsgBool(Msg(MSG_DbIsErased, nullptr))) {
        FillBox(gp);
        return IM_RTN_NULL;
    }
    if (IsPickOrExtents(gp)) {
        Rect(gp, MSG_GPRect2);
        return IM_RTN_NULL;
    }
    if (Outside(gp))
        return IM_RTN_NULL;
    FillBox(gp);
    gp->Msg(MSG_GPSetTextColor, MsgParm(m_textColor));
    if (m_showTitle)
        DrawText(gp, m_title, m_titleBox, 0);
    if (auto* engine = dynamic_cast<IGeoProc*>(gp))
        EnumSublistGeo(engine);
    if (m_editing)
        gp->Msg(MSG_GPSetLineColor, MsgParm(kEditColor));
    if (m_outline || m_editing)
        Rect(gp, MSG_GPRect2);
    if (m_showMargin) {
        gp->Msg(MSG_GPSetLineColor, MsgParm(GuideColor()));
        Rect(gp, MSG_GPRect2, m_origin.x + m_margin.cx, m_origin.y - m_margin.cy, m_size.cx - 2 * m_margin.cx,
            m_size.cy - 2 * m_margin.cy);
    }
    if (MsgBool(Msg(MSG_DbResizeFrame, nullptr)))
        DrawBoxHandles(gp, m_origin, m_size);
    return IM_RTN_NULL;
}

void* CKvwPage::OnDuplicate(MSGP)
{
    MPARMPTR(const MSGS_EntDuplicate*, m);
    CKvwPage* copy = KvwNewDuplicate(this, MPPTR);
    if (!copy)
        return IM_RTN_NULL;
    CopyBoxTo(copy);
    if (copy->m_title && m_title)
        copy->m_title->StrSetStr(m_title);
    copy->m_showMargin = m_showMargin;
    copy->m_showTitle = m_showTitle;
    copy->m_indexPage = m_indexPage;
    copy->m_titleFormat = m_titleFormat;
    if (m && m->insert && pgp[hTxEdit]) {
        MSGS_TxEditBind bind{copy, copy->m_title};
        pgp[hTxEdit]->Msg(MSG_TxEditBind, &bind);
        m_editing = 0;
    }
    copy->Msg(MSG_EntDataChanged, nullptr);
    return copy;
}

void* CKvwPage::OnTransform(MSGP)
{
    MPARMPTR(TMATD*, m);
    if (!m)
        return IM_RTN_NULL;
    TransformBox(m);
    TFormSublistEnts(m);
    Msg(MSG_EntDataChanged, nullptr);
    return IM_RTN_NULL;
}

void* CKvwPage::OnEnumData(MSGP)
{
    return KvwEnumFields(this, MPPTR, u"Page",
        {{u"origin", &m_origin, MDT_PT2}, {u"size", &m_size, MDT_SIZE2}, {u"page_margin", &m_margin, MDT_SIZE2},
            {u"outline", &m_outline, MDT_BOOL}, {u"show_margin", &m_showMargin, MDT_BOOL},
            {u"page_title", &m_title, MDT_STR}, {u"show_title", &m_showTitle, MDT_BOOL},
            {u"txheight", &m_txHeight, MDT_DOUBLE}, {u"txcolor", &m_textColor, MDT_COLOR},
            {u"txflags", &m_txFlags, MDT_HEX}, {u"font", &m_fontId, MDT_REF66},
            {u"justify", &m_justify, MDT_ENUM, kKvwJustifyTexts, kKvwJustifyValues},
            {u"title_format", &m_titleFormat, MDT_ENUM, kFormatTexts, kFormatValues},
            {u"index_page", &m_indexPage, MDT_BOOL}, {u"factory", &m_factory, MDT_BOOL}});
}

void* CKvwPage::OnScript(MSGP)
{
    MPARMPTR(const char16_t*, text);
    MSGS_SvcFindStr find{kCommands, text ? text : u""};
    switch (text ? MsgU32(MsgTo(pgp[hServices], MSG_SvcFindStr, &find)) : 0) {
    case kCmdRtl:
        m_txFlags ^= kRtl;
        Msg(MSG_EntDataChanged, nullptr);
        RedrawSelf();
        return IM_RTN_TRUE;
    case kCmdOutline:
        m_outline = m_outline ? 0 : 1;
        Msg(MSG_EntDataChanged, nullptr);
        if (m_outline)
            RedrawSelf();
        else
            RedrawDoc();
        return IM_RTN_TRUE;
    case kCmdQEdit: QuickEdit(); return IM_RTN_TRUE;
    case kCmdShowMargin:
        m_showMargin = m_showMargin ? 0 : 1;
        Msg(MSG_EntDataChanged, nullptr);
        RedrawSelf();
        return IM_RTN_TRUE;
    }
    return CKvwBoxEntity::Msg(MSG_ScriptRunText, MPPTR);
}

void* CKvwPage::OnReadRec(MSGP)
{
    ObjRef<IStr> title(MakeStr());
    void* r = KvwReadRecord(this, MPPTR, [this, &title](CBlockReader& in, uint32_t version) {
        in.Get16();   // the body's version: one layout so far
        const uint32_t color = in.Get32();
        double d[7] = {};
        for (double& v : d)
            v = in.GetF64();
        const uint32_t flags = in.Get32();
        uint8_t b[5] = {};
        for (uint8_t& v : b)
            v = in.Get8() != 0 ? 1 : 0;
        const uint32_t justify = in.Get8();
        const uint32_t format = in.Get8();
        const uint32_t font = in.Get32();
        if (!in.Ok() || !title || !KvwReadRecStr(title.Get(), in, version))
            return false;
        in.Skip(kReserved);
        if (!in.Ok())
            return false;
        m_textColor = color;
        m_origin = {d[0], d[1]};
        m_size = {d[2], d[3]};
        m_txHeight = d[4];
        m_margin = {d[5], d[6]};
        m_txFlags = flags;
        m_factory = b[0];
        m_outline = b[1];
        m_showMargin = b[2];
        m_showTitle = b[3];
        m_indexPage = b[4];
        m_justify = justify;
        m_titleFormat = format;
        m_fontId = font;
        m_title->StrSetStr(title.Get());
        return true;
    });
    m_font = nullptr;
    Msg(MSG_EntDataChanged, nullptr);
    return r;
}

void* CKvwPage::OnWriteRec(MSGP)
{
    auto* w = static_cast<const MSGS_DocWriteRec*>(MPPTR);
    const uint32_t version = w ? w->version : 0;
    return KvwWriteRecord(this, MPPTR, [this, version](CBlockWriter& out) {
        out.Put16(0);
        out.Put32(m_textColor);
        for (double v : {m_origin.x, m_origin.y, m_size.cx, m_size.cy, m_txHeight, m_margin.cx, m_margin.cy})
            out.PutF64(v);
        out.Put32(m_txFlags);
        for (uint8_t v : {m_factory, m_outline, m_showMargin, m_showTitle, m_indexPage})
            out.Put8(v);
        out.Put8(static_cast<uint8_t>(m_justify));
        out.Put8(static_cast<uint8_t>(m_titleFormat));
        out.Put32(m_fontId);
        KvwWriteRecStr(m_title, out, version);
        for (uint32_t i = 0; i < kReserved; ++i)
            out.Put8(0);
    });
}

void* CKvwPage::OnRecSize(MSGP)
{
    return MRTNVAL(kBodyFixed + KvwRecStrSize(m_title, MsgU32(MPPTR)) + kReserved);
}
