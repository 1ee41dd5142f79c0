/*
 * Owns the palette editor. MakeDlgEditPalColor hands back the open owner instead of a second one,
 * through s_openPalColor, which the constructor sets and the destructor clears. OnInit takes the
 * cursor's or current document, finds and hooks the controls, fills the document list and shows
 * the first table page. A grid pick chooses m_entry; sliders, channel fields and buttons change
 * m_color, which Write stores at m_entry through the palette manager before Show and Redraw
 * display it again. UseDocument points the manager's colour table at m_doc before each write and
 * show. OnEnd unhooks the controls and releases the owner.
 */
#include "dialogs/CDlgEditPalColor.h"

#include <iterator>

#include "dialogs/StdBoxParts.h"
#include "docs/DocName.h"
#include "panekit/controls/IColorCtl.h"
#include "panekit/controls/IEditCtl.h"
#include "panekit/controls/ISliderCtl.h"
#include "panekit/controls/ITreeCtl.h"

namespace {

// Control ids of the layout; the channel id arrays are indexed by channel like m_edits and
// m_sliders.
constexpr uint32_t kComboId = 3010;
constexpr uint32_t kPalColorGridId = 3030;
constexpr uint32_t kPalColorEditIds[kChannels] = {3040, 3050, 3060, 3070};
constexpr uint32_t kIndexEditId = 3110;
constexpr uint32_t kPalColorSampleId = 3120;
constexpr uint32_t kPalColorSliderIds[kChannels] = {3130, 3140, 3150, 3160};
constexpr uint32_t kUndefinedId = 3170;
constexpr uint32_t kPalColorTransparentId = 3180;
// The first page of the document's colour table.
constexpr uint32_t kFirstTablePage = 0x1000;
// An entry is page bits plus a cell: page 0x1000 with grid cell 0x2A gives (0x1000 & 0xFFFF00) |
// (0x2A & 0xFF) = 0x102A.
constexpr uint32_t kPageMask = 0xFFFF00;
constexpr uint32_t kEntryMask = 0xFF;
// "Undefined" makes the entry a reference to page 0 entry 128, the colour
// every unresolved reference shows.
constexpr uint32_t kUndefined = 0x80;

// The one open palette editor; the destructor forgets it.
CDlgEditPalColor* s_openPalColor = nullptr;

IPaletteMgr* Pal()
{
    // Null when no palette manager is registered; every caller checks.
    return GPObj<IPaletteMgr>(hPaletteMgr);
}

// Every document of the document list, in its order.
std::vector<IMObject*> ListedDocuments()
{
    // Empty when there is no document list or no enumerator.
    std::vector<IMObject*> docs;
    auto* list = GPObj<IDbObject>(hDocList);
    if (!list)
        return docs;
    ObjRef<IDbEnumObj> e(list->DbGetEnum());
    if (!e)
        return docs;
    while (IDbObject* o = e->DbEnumNext())
        docs.push_back(o);
    return docs;
}

} // namespace

IDialog* MakeDlgEditPalColor()
{
    // A second request returns the open owner, so no second window is built.
    if (s_openPalColor)
        return s_openPalColor;
    ObjRef<CDlgEditPalColor> owner(new CDlgEditPalColor());
    if (!BuildStdBox(owner.Get(), kLayoutEditPalColor))
        return nullptr;
    return owner.Detach();
}

CDlgEditPalColor* CDlgEditPalColor::Open()
{
    return s_openPalColor;
}

// All three start on the first table page; OnInit sets them again.
CDlgEditPalColor::CDlgEditPalColor() : m_pageRef(kFirstTablePage), m_entry(kFirstTablePage), m_color(kFirstTablePage)
{
    // Registering here is what makes MakeDlgEditPalColor and Open find this owner.
    s_openPalColor = this;
}

CDlgEditPalColor::~CDlgEditPalColor()
{
    // Cleared only if it still names this owner.
    if (s_openPalColor == this)
        s_openPalColor = nullptr;
}

void* CDlgEditPalColor::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DlgInit: return OnInit(MPPTR);
    case MSG_DlgEnd: return OnEnd();
    case MSG_DlgGetCtl: return m_dialog;
    case MSG_TreeSelChanged: return OnDocChosen(MPPTR);
    case MSG_ColorCtlChanged: return OnGridPick(MPPTR);
    case MSG_SliderTracking:
    case MSG_SliderChanged: return OnSlider(MPPTR);
    case MSG_EditEnter: return OnEnter(MPPTR);
    case MSG_BtnNotify: return OnButton(MPPTR);
    case MSG_BtnOwnerDraw: return OnOwnerDraw(MPPTR);
    }
    return IM_RTN_IGNORED;
}

void CDlgEditPalColor::SetNotifyTargets(IMObject* target)
{
    IMObject* const all[] = {m_combo,      m_grid,       m_indexEdit,  m_sample,       m_sliders[0],
                             m_sliders[1], m_sliders[2], m_sliders[3], m_edits[0],     m_edits[1],
                             m_edits[2],   m_edits[3],   m_undefinedBtn, m_transparentBtn};
    ::SetNotifyTargets(all, std::size(all), target);
}

// The document's colour table serves the pages from 16 on.
void CDlgEditPalColor::UseDocument(IMObject* doc)
{
    // m_doc is stored even when null; the table and m_name then keep what they had.
    m_doc = doc;
    if (doc) {
        if (IPaletteMgr* pal = Pal())
            pal->PalSetColorTable(doc);
        m_name = DocName(doc, u"");
    }
}

void* CDlgEditPalColor::OnInit(MSGP)
{
    m_dialog = static_cast<IMObject*>(MPPTR);
    if (!m_dialog)
        return IM_RTN_NOTHING;
    // The cursor's document is taken before the current one.
    UseDocument(pgp[hCsrDoc] ? pgp[hCsrDoc] : pgp[hCurDoc]);
    m_pageRef = m_entry = m_color = kFirstTablePage;
    m_combo = ColorDlgControl(m_dialog, kComboId);
    m_grid = ColorDlgControl(m_dialog, kPalColorGridId);
    m_indexEdit = ColorDlgControl(m_dialog, kIndexEditId);
    m_sample = ColorDlgControl(m_dialog, kPalColorSampleId);
    FindChannelControls(m_dialog, kPalColorEditIds, kPalColorSliderIds, m_edits, m_sliders);
    m_undefinedBtn = ColorDlgControl(m_dialog, kUndefinedId);
    m_transparentBtn = ColorDlgControl(m_dialog, kPalColorTransparentId);
    SetChannelSliders(m_sliders);
    SetNotifyTargets(this);
    if (m_combo)
        m_combo->Msg(MSG_EditSetEditable, MsgParmBool(false));
    FillDocList();
    Show();
    return IM_RTN_NOTHING;
}

void CDlgEditPalColor::FillDocList()
{
    // m_docs is refreshed here, so item data numbers always match this fill.
    m_docs = ListedDocuments();
    auto* combo = AsView<ITreeCtl>(m_combo);
    if (!combo)
        return;
    combo->TreeClear();
    for (size_t i = 0; i < m_docs.size(); ++i)
        combo->TreeAddItem(DocName(m_docs[i], u""), uint32_t(i + 1), nullptr, 0, true);
    // The text match is kept only when the item at that index is a document with the same name,
    // since items were added in m_docs order after the clear.
    const int32_t sel = combo->TreeFindText(m_name.c_str());
    if (sel >= 0 && uint32_t(sel) < m_docs.size() && m_docs[size_t(sel)] && DocName(m_docs[size_t(sel)], u"") == m_name)
        combo->TreeSetCurSel(uint32_t(sel));
}

bool CDlgEditPalColor::IsListed(IMObject* doc) const
{
    for (IMObject* d : ListedDocuments())
        if (d == doc)
            return true;
    return false;
}

uint32_t* CDlgEditPalColor::PageTable() const
{
    IPaletteMgr* pal = Pal();
    // Null when there is no palette manager.
    return pal ? pal->PalPageTable(m_pageRef) : nullptr;
}

void CDlgEditPalColor::Show()
{
    m_ch = ColorChannels::Of(m_color);
    ShowChannels(m_ch, m_edits, MSG_EditSetHex8, m_sliders);
    // The index field shows m_entry in hex.
    if (m_indexEdit)
        m_indexEdit->Msg(MSG_EditSetHex32, MsgParm(m_entry));
    UseDocument(m_doc);
    // The grid's table is set after UseDocument, so it shows the page of the document now chosen.
    if (m_grid)
        m_grid->Msg(MSG_ColorCtlSetTable, PageTable());
}

void CDlgEditPalColor::Redraw()
{
    IMObject* const all[] = {m_edits[0],   m_edits[1],   m_edits[2],   m_edits[3], m_sliders[0],
                             m_sliders[1], m_sliders[2], m_sliders[3], m_grid,     m_sample};
    for (IMObject* c : all)
        if (c)
            c->Msg(MSG_CtlDraw, nullptr);
}

// A transparent entry is written as 0, no colour.
void CDlgEditPalColor::Write()
{
    UseDocument(m_doc);
    if (IPaletteMgr* pal = Pal())
        pal->PalSetEntry(m_entry, m_transparent ? 0 : m_color);
    if (m_grid)
        m_grid->Msg(MSG_ColorCtlSetTable, PageTable());
}

// An item's data is one more than its document's place among those the
// list was filled with, so that the 0 a list answers past its end names
// none; a document closed since then is not taken.
void* CDlgEditPalColor::OnDocChosen(MSGP)
{
    MPARMPTR(const MSGS_CtlNotify*, n);
    if (!n || !n->sender)
        return IM_RTN_NOTHING;
    const uint32_t data = MsgU32(n->sender->Msg(MSG_TreeGetItemData, MsgParm(n->value)));
    // Data 0 or past m_docs names no item; the document must also still be in the list now, since
    // m_docs dates from the last fill.
    if (data == 0 || data > m_docs.size() || !IsListed(m_docs[data - 1]))
        return IM_RTN_NOTHING;
    UseDocument(m_docs[data - 1]);
    // A newly chosen document starts on its first table page; m_entry and m_color keep their
    // values.
    m_pageRef = kFirstTablePage;
    if (m_grid)
        m_grid->Msg(MSG_ColorCtlSetTable, PageTable());
    return IM_RTN_NOTHING;
}

// The grid names its cell in the palette's current page; the editor edits
// that cell of the page it shows, the document's table.
void* CDlgEditPalColor::OnGridPick(MSGP)
{
    m_transparent = 0;
    // m_color takes the same value as m_entry, so page 0x1000 and cell 0x2A make both 0x102A and
    // the channels show that number.
    m_entry = m_color = (m_pageRef & kPageMask) | (MsgU32(MPPTR) & kEntryMask);
    Show();
    Redraw();
    return IM_RTN_NOTHING;
}

void CDlgEditPalColor::ChannelChanged(size_t channel, uint32_t value, bool checkAlpha)
{
    // Fields that are no channel pass an index of kChannels or more, which changes no channel.
    if (channel < kChannels)
        m_ch.v[channel] = value & 0xFF;
    if (checkAlpha)
        m_transparent = m_ch.KeepAlpha() ? 1 : 0;
    m_color = m_ch.Build();
    // Write comes before Show, because Show rebuilds m_ch from m_color.
    Write();
    Show();
    Redraw();
}

void* CDlgEditPalColor::OnSlider(MSGP)
{
    MPARMPTR(const MSGS_CtlNotify*, n);
    uint32_t pos = 0;
    const size_t i = SliderChannel(n, kPalColorSliderIds, m_sliders, &pos);
    if (i >= kChannels)
        return IM_RTN_NOTHING;
    ChannelChanged(i, pos, true);
    return IM_RTN_NOTHING;
}

// A channel field reads its number (text that is no number changes
// nothing); any other field only builds the colour again.
void* CDlgEditPalColor::OnEnter(MSGP)
{
    MPARMPTR(const MSGS_EditText*, t);
    IMObject* sender = t ? t->sender : nullptr;
    if (!sender)
        return IM_RTN_NOTHING;
    const size_t i = IndexOf(kPalColorEditIds, SenderId(sender));
    int32_t value = 0;
    // Text that is no number stops only a channel field; other fields go on with value 0, which no
    // channel takes.
    if (i < kChannels && !MsgBool(sender->Msg(MSG_EditGetInt, &value)))
        return IM_RTN_NOTHING;
    ChannelChanged(i, uint32_t(value), i == kAlpha);
    return IM_RTN_NOTHING;
}

void* CDlgEditPalColor::OnButton(MSGP)
{
    MPARMPTR(const MSGS_BtnNotify*, n);
    if (!n || n->down)
        return IM_RTN_NOTHING;
    // Undefined sets m_color to kUndefined; transparent sets alpha and colour to 0 and the flag,
    // so Write stores 0.
    if (n->id == kUndefinedId || n->id == kPalColorTransparentId) {
        const bool transparent = n->id == kPalColorTransparentId;
        if (transparent)
            m_ch.v[kAlpha] = 0;
        m_color = transparent ? 0 : kUndefined;
        m_transparent = transparent ? 1 : 0;
        Show();
        Redraw();
        Write();
    }
    // Any other released button also writes the current colour and shows it again.
    Write();
    Show();
    Redraw();
    return IM_RTN_NOTHING;
}

void* CDlgEditPalColor::OnOwnerDraw(MSGP)
{
    MPARMPTR(const MSGS_BtnOwnerDraw*, od);
    // Only the sample button is painted, from m_color and the alpha in m_ch.
    if (od && od->id == kPalColorSampleId)
        PaintColorSample(od, m_color, m_ch.v[kAlpha]);
    return IM_RTN_NOTHING;
}

// The changes are in the colour table already: nothing is reported.
void* CDlgEditPalColor::OnEnd()
{
    // The controls and the dialog stop notifying the owner before Release drops its reference.
    SetNotifyTargets(nullptr);
    if (m_dialog)
        m_dialog->Msg(MSG_CtlSetNotify, nullptr);
    Release();
    return IM_RTN_NOTHING;
}
