#include "pages/CKvwToolsPSPage.h"

#include <new>
#include <utility>

#include <drawkit.h>

namespace {

constexpr uint32_t kLayoutToolsPage = 901;
constexpr uint32_t kGridCtlId = 721;
constexpr uint32_t kGroupIds[] = {700, 710};
// The check boxes in the order of the page's flag variables, with the
// header's question and setter for each.
struct ToolFlag {
    uint32_t id;
    uint32_t get;
    uint32_t set;
};
constexpr ToolFlag kToolFlags[5] = {
    {702, MSG_DocGetGridOn, MSG_DocSetGridOn},     {703, MSG_DocGetSnapOn, MSG_DocSetSnapOn},
    {705, MSG_DocGetOrthoLock, MSG_DocSetOrthoLock}, {704, MSG_DocGetAttachOn, MSG_DocSetAttachOn},
    {706, MSG_DocGetDepthOn, MSG_DocSetDepthOn},
};
constexpr uint32_t kGridFlagId = 702;
constexpr uint32_t kFirstTrackId = 711;
constexpr uint32_t kLastTrackId = 715;
constexpr uint32_t kGridColor = 0x3D;
constexpr int32_t kTagWidth = 100;
constexpr int32_t kValueWidth = 200;
constexpr uint32_t kChoicePopupId = 999;
enum : uint32_t {
    kTypeText = 3,
    kTypeFlag = 10,
    kTypeChoice = 19,
    kTypePath = 50,
    kTypePath2 = 51,
    kTypeColor = 60,
};
constexpr uint32_t kFlagAltColor = 0x1;

} // namespace

IPSPage* MakeKvwToolsPSPage(IDocFile* doc, IPSheetCtl* sheet)
{
    if (!sheet)
        return nullptr;
    return new (std::nothrow) CKvwToolsPSPage(doc, sheet);
}

CKvwToolsPSPage::CKvwToolsPSPage(IDocFile* doc, IPSheetCtl* sheet) : IPSPage(sheet, 1), m_doc(doc), m_sheet(sheet)
{
    CTRLLOC fill{int32_t(CTRLLOC_ALL), 0, 0, 0, 0, 0};
    Msg(MSG_CtlSetLoc, &fill);
    m_name = MSGS_PSPageName{this, 0, u"Drawing Tools", 0};
    m_sheet->PSAddPage(&m_name);
    m_work.Reset(MakeStr());
    if (auto* grid = static_cast<IMObject*>(MsgTo(m_doc, MSG_GridGetCur))) {
        grid->AddRef();
        m_curGrid.Reset(grid);
    }
    if (auto* mdm = GPObj<IMetadata>(hMetadata); mdm && m_curGrid)
        m_fields.Reset(mdm->MDMObjGetFields(m_curGrid.Get(), true, false, false, false));
    auto* rsc = GPObj<IRscMgr>(hRscMgr);
    auto* maker = GPObj<IMakeMgr>(hMakeMgr);
    const char16_t* layout = rsc ? rsc->RscText(kLayoutToolsPage) : nullptr;
    if (maker && layout)
        maker->MakeMgrRunScript(this, layout);
}

CKvwToolsPSPage::~CKvwToolsPSPage()
{
    CloseColorDialog();
}

void* CKvwToolsPSPage::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DbOType: return MRTNVAL(DBOTYPE_PSPAGE);
    case MSG_PSPageGetTitle: return &m_name;
    case MSG_PSPageActivate: return OnActivate(MPPTR);
    case MSG_PSPageDeactivate: return OnDeactivate();
    case MSG_BtnNotify: return OnButton(MPPTR);
    case MSG_GridCellChanged: return OnCellChanged(MPPTR);
    case MSG_CtlSelectorNotify: return OnSelectorNotify(MPPTR);
    case MSG_GridCellClick: return OnCellClick(MPPTR);
    case MSG_DlgColorResult: return OnColorResult(MPPTR);
    }
    return MSGFWDBASE(CControl, MSGID);
}

// ---------------------------------------------------------------------------
// Building.

void* CKvwToolsPSPage::OnActivate(MSGP)
{
    Msg(MSG_CtlSetDraw, MPPTR);
    if (m_firstActivation) {
        m_firstActivation = 0;
        WireUp();
    }
    MsgTo(m_doc, MSG_DocSetModified);
    return IM_RTN_NOTHING;
}

void CKvwToolsPSPage::WireUp()
{
    const uint32_t color4 = MsgU32(m_sheet->Msg(MSG_CtlGetColor4, nullptr));
    auto child = [this](uint32_t id) { return AsView<IControl>(static_cast<IMObject*>(DbFindChildId(id))); };
    m_trackMode = int32_t(MsgU32(MsgTo(m_doc, MSG_DocGetTrackMode)));
    for (size_t i = 0; i < std::size(kToolFlags); ++i)
        m_flags[i] = MsgBool(MsgTo(m_doc, kToolFlags[i].get)) ? 1 : 0;
    for (uint32_t id : kGroupIds)
        MsgTo(child(id), MSG_CtlSetColor4, MsgParm(color4));
    for (size_t i = 0; i < std::size(kToolFlags); ++i) {
        if (IControl* box = child(kToolFlags[i].id)) {
            box->Msg(MSG_BtnBindVar, &m_flags[i]);
            box->Msg(MSG_CtlSetColor4, MsgParm(color4));
        }
    }
    for (uint32_t id = kFirstTrackId; id <= kLastTrackId; ++id) {
        if (IControl* radio = child(id)) {
            radio->Msg(MSG_BtnBindVar, &m_trackMode);
            radio->Msg(MSG_CtlSetColor4, MsgParm(color4));
        }
    }
    BuildGrid();
    for (const ToolFlag& f : kToolFlags)
        MsgTo(child(f.id), MSG_CtlSetNotify, static_cast<IMObject*>(this));
    for (uint32_t id = kFirstTrackId; id <= kLastTrackId; ++id)
        MsgTo(child(id), MSG_CtlSetNotify, static_cast<IMObject*>(this));
}

const MDMFIELD* CKvwToolsPSPage::FieldOfRow(uint32_t row)
{
    if (!m_fields || row == 0 || row > m_fields->ArrayCount())
        return nullptr;
    return static_cast<const MDMFIELD*>(m_fields->ArrayAt(row - 1));
}

const char16_t* CKvwToolsPSPage::Formatted(const MDMFIELD& f)
{
    m_work->StrClear();
    if (f.data)
        m_work->StrAppendTyped(f.type, f.data, f.texts, f.table);
    return m_work->StrText();
}

void CKvwToolsPSPage::BuildGrid()
{
    m_grid = AsView<IDataGridCtl>(static_cast<IMObject*>(DbFindChildId(kGridCtlId)));
    if (!m_grid)
        return;
    m_grid->CtlSetNotify(this);
    m_grid->Msg(MSG_CtlSetColor4, MsgParm(kGridColor));
    MSGS_CtlSetColor color{kGridColor, 0};
    m_grid->Msg(MSG_CtlSetColor, &color);
    m_grid->GridInsertCols(0, 2);
    m_grid->GridInsertRows(0, 1);
    m_grid->GridSetColWidth(0, kTagWidth);
    m_grid->GridSetColWidth(1, kValueWidth);
    const char16_t* titles[] = {u"Tag", u"Current Grid Settings"};
    for (uint32_t col = 0; col < 2; ++col) {
        m_grid->GridSetCellText(0, col, titles[col]);
        m_grid->GridSetReadOnly(0, col, true);
        m_grid->GridSetShaded(0, col, true);
    }
    const uint32_t count = m_fields ? m_fields->ArrayCount() : 0;
    for (uint32_t row = 1; row <= count; ++row) {
        const MDMFIELD& f = *FieldOfRow(row);
        m_grid->GridInsertRows(uint32_t(-1), 1);
        m_grid->GridSetReadOnly(row, 0, true);
        m_grid->GridSetShaded(row, 0, true);
        switch (f.type) {
        case kTypeText: m_grid->GridSetReadOnly(row, 1, true); break;
        case kTypeFlag:
        case kTypeChoice: m_grid->GridSetClickable(row, 1, true); break;
        case kTypeColor:
            m_grid->GridSetCellFlag(MSG_GridSetCellBit1000, row, 1, true);
            m_grid->GridSetCellFlag(MSG_GridSetCellBit2000, row, 1, true);
            break;
        }
        m_grid->GridSetRowLevel(row, f.depth);
        m_grid->GridSetRowExpanded(row, false);
        if (f.flags & kFlagAltColor)
            m_grid->GridSetCellFlag(MSG_GridSetCellBit400, row, 1, true);
    }
    FillValues();
}

void CKvwToolsPSPage::FillValues()
{
    if (!m_grid)
        return;
    const uint32_t count = m_fields ? m_fields->ArrayCount() : 0;
    for (uint32_t row = 1; row <= count; ++row) {
        const MDMFIELD& f = *FieldOfRow(row);
        m_grid->GridSetCellText(row, 0, f.display ? f.display : f.key);
        m_grid->GridSetCellText(row, 1, Formatted(f));
    }
}

void CKvwToolsPSPage::GridChanged()
{
    FillValues();
    MsgTo(m_grid, MSG_CtlChanged, MsgParmBool(true));
    MsgTo(m_doc, MSG_DocRedraw);
}

// ---------------------------------------------------------------------------
// The switches.

void* CKvwToolsPSPage::OnButton(MSGP)
{
    MPARMPTR(const MSGS_BtnNotify*, n);
    if (!n)
        return IM_RTN_NOTHING;
    for (size_t i = 0; i < std::size(kToolFlags); ++i) {
        if (n->id != kToolFlags[i].id)
            continue;
        MsgTo(m_doc, kToolFlags[i].set, MsgParmBool(m_flags[i] != 0));
        if (n->id == kGridFlagId)
            MsgTo(m_doc, MSG_DocRedraw);
        return IM_RTN_NOTHING;
    }
    if (n->id >= kFirstTrackId && n->id <= kLastTrackId)
        MsgTo(m_doc, MSG_DocSetTrackMode, MsgParm(uint32_t(m_trackMode)));
    return IM_RTN_NOTHING;
}

// ---------------------------------------------------------------------------
// Editing the current grid's fields.

void CKvwToolsPSPage::ParseInto(const MDMFIELD& f, const char16_t* text)
{
    m_work->StrSet(text ? text : u"");
    m_work->StrRewind();
    m_work->StrScanTyped(f.type, f.data, f.texts, f.table);
}

void* CKvwToolsPSPage::OnCellChanged(MSGP)
{
    MPARMPTR(const MSGS_GridNotify*, n);
    const MDMFIELD* f = n && m_grid ? FieldOfRow(n->row) : nullptr;
    if (!f || !f->data || n->col != 1)
        return IM_RTN_NOTHING;
    switch (f->type) {
    case kTypeFlag: {
        auto* flag = static_cast<uint8_t*>(f->data);
        *flag = *flag ? 0 : 1;
        m_grid->GridSetCellText(n->row, 1, Formatted(*f));
        break;
    }
    case kTypeChoice: {
        auto* mgr = KvWinMgr();
        const auto* at = mgr ? static_cast<const MOUSEPKT*>(mgr->Msg(MSG_WinMgrGetMousePkt, nullptr)) : nullptr;
        IControl* popup = MakePopupSelR(kChoicePopupId, this, m_grid, at ? at->x : 0, at ? at->y : 0, f->texts,
                                        const_cast<MDMFIELD*>(f), reinterpret_cast<void*>(uintptr_t(n->row)));
        // The popup holds itself open; the choice arrives as a selector notice.
        ObjRef<IControl> hold(popup);
        return IM_RTN_NOTHING;
    }
    case kTypeText: return IM_RTN_NOTHING;
    case kTypePath:
    case kTypePath2:
        if (IStr* s = *static_cast<IStr**>(f->data))
            s->StrSet(m_grid->GridGetCellText(n->row, 1));
        break;
    default: ParseInto(*f, m_grid->GridGetCellText(n->row, 1)); break;
    }
    m_curGrid->Msg(MSG_EntDataChanged, nullptr);
    GridChanged();
    return IM_RTN_NOTHING;
}

void* CKvwToolsPSPage::OnSelectorNotify(MSGP)
{
    MPARMPTR(const MSGS_CtlSelectorNotify*, n);
    if (!n || !m_grid)
        return IM_RTN_NOTHING;
    const uint32_t row = uint32_t(reinterpret_cast<uintptr_t>(n->value2));
    const MDMFIELD* f = FieldOfRow(row);
    if (n->index > 0 && f && f->type == kTypeChoice && f->data && f->texts) {
        MSGS_SvcNthStr nth{f->texts, uint32_t(n->index - 1)};
        IMObject* svc = pgp[hServices];
        if (const auto* text = svc ? static_cast<const char16_t*>(svc->Msg(MSG_SvcNthStr, &nth)) : nullptr) {
            m_grid->GridSetCellText(row, 1, text);
            ParseInto(*f, text);
            m_curGrid->Msg(MSG_EntDataChanged, nullptr);
        }
    }
    GridChanged();
    return IM_RTN_NOTHING;
}

// ---------------------------------------------------------------------------
// Colours.

void* CKvwToolsPSPage::OnCellClick(MSGP)
{
    MPARMPTR(const MSGS_GridClick*, c);
    const MDMFIELD* f = c ? FieldOfRow(c->row) : nullptr;
    if (!f || f->type != kTypeColor || !f->data || !KvSystem())
        return IM_RTN_NOTHING;
    CloseColorDialog();
    auto* cell = static_cast<KvwColorCell*>(KvSystem()->SysAlloc(sizeof(KvwColorCell)));
    if (!cell)
        return IM_RTN_NOTHING;
    *cell = KvwColorCell{c->col, c->row};
    m_colorDialog = MakeDlgColorSelect(m_doc, this, *static_cast<uint32_t*>(f->data), cell);
    // Without a dialog no answer comes to free the record.
    if (m_colorDialog)
        m_colorCell = cell;
    else
        KvSystem()->SysFree(cell);
    return IM_RTN_NOTHING;
}

void* CKvwToolsPSPage::OnColorResult(MSGP)
{
    MPARMPTR(const MSGS_DlgColorResult*, m);
    // Only the answer about the record this page gave out is taken.
    if (!m || !m_colorCell || m->data != m_colorCell)
        return IM_RTN_NOTHING;
    m_colorDialog = nullptr;
    KvwColorCell* cell = std::exchange(m_colorCell, nullptr);
    const MDMFIELD* f = cell ? FieldOfRow(cell->row) : nullptr;
    if (m->color && f && f->type == kTypeColor && f->data && m_grid) {
        const uint32_t color = *m->color;
        m_work->StrClear();
        m_work->StrAppendHex(color, 0);
        m_grid->GridSetCellText(cell->row, 1, m_work->StrText());
        MSGS_GridNotify n{m_grid, cell->row, 1};
        Msg(MSG_GridCellChanged, &n);
        // A chosen colour is the user's own: the grid stops choosing one.
        *static_cast<uint32_t*>(f->data) = color;
        m_curGrid->Msg(MSG_EntDataChanged, f->data);
    }
    if (KvSystem())
        KvSystem()->SysFree(cell);
    GridChanged();
    return IM_RTN_NOTHING;
}

void CKvwToolsPSPage::CloseColorDialog()
{
    if (!m_colorDialog)
        return;
    IDialog* dialog = std::exchange(m_colorDialog, nullptr);
    KvwColorCell* cell = std::exchange(m_colorCell, nullptr);
    dialog->Msg(MSG_CtlChildDlgDone, nullptr);
    if (cell && KvSystem())
        KvSystem()->SysFree(cell);
}

void* CKvwToolsPSPage::OnDeactivate()
{
    CloseColorDialog();
    return IM_RTN_NOTHING;
}
