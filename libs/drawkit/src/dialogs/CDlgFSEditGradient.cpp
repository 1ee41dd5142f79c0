/*
 * Edits a gradient style's record in one settings grid of eight rows. Three rows are pick lists
 * described by kChoices, each tied to a record field through a member pointer: a change on its
 * value cell opens a popup, and a pick writes the chosen value into that field. The colour rows
 * and the second id are parsed from typed text into their fields, and every change redraws the
 * sample, the name and the grid. FillOwn builds the grid only on its first call.
 */
#include "dialogs/CDlgFSEditGradient.h"

#include <drawkit.h>

#include <charconv>
#include <string>

#include "dialogs/SelectDlgMake.h"

namespace {

using Choice = CDlgFSEditGradient::Choice;
constexpr uint32_t kNone = CDlgFSEditGradient::kNoChange;

// Entry positions line up with kTypeValues, so the entries after "No change" stand for 2 to 6:
// "Center to Edge" is 4.
constexpr char16_t kTypeList[] = u"Top to Bottom\0Left to Right\0No change\0Top Left to Bottom Right\0"
                                 u"Bottom Left to Top Right\0Center to Edge\0Vertical Centered\0Horizontal Centered\0";
constexpr uint32_t kTypeValues[] = {0, 1, kNone, 2, 3, 4, 5, 6};
constexpr char16_t kColorList[] =
    u"Style Specifies Colors\0No change\0Scale Black to Fill Color\0Scale Fill Color to White\0";
constexpr uint32_t kColorValues[] = {0, kNone, 1, 2};
constexpr char16_t kTransferList[] = u"Linear\0";
constexpr uint32_t kTransferValues[] = {0};

// Rows 1 to 3 of the grid, with selector ids 999 down to 997; each count equals the number of
// entries in its list.
const Choice kChoices[] = {
    {1, 999, kTypeList, kTypeValues, 8, &FSTYLEREC_GRADIENT::gradientType},
    {2, 998, kColorList, kColorValues, 4, &FSTYLEREC_GRADIENT::colorType},
    {3, 997, kTransferList, kTransferValues, 1, &FSTYLEREC_GRADIENT::transfer},
};

enum : uint32_t {
    kRowHeader = 0,
    kRowStart = 4,
    kRowEnd = 5,
    kRowOwnId = 6,
    kRowSecondId = 7,
    kRows = 8,
};

constexpr const char16_t* kRowNames[kRows] = {u"Setting",     u"Gradient type", u"Color type",    u"Transfer function",
                                              u"Start color", u"End color",     u"this style id", u"2nd style id"};

const Choice* ChoiceOfRow(uint32_t row)
{
    for (const Choice& c : kChoices)
        if (c.row == row)
            return &c;
    return nullptr;
}

const Choice* ChoiceOfSelector(uint32_t selector)
{
    for (const Choice& c : kChoices)
        if (c.selector == selector)
            return &c;
    return nullptr;
}

// Entry i (from 0) of a list text.
const char16_t* Entry(const char16_t* list, uint32_t i)
{
    for (; i > 0 && *list; --i)
        list += std::char_traits<char16_t>::length(list) + 1;
    return list;
}

// Decimal, or hexadecimal after "0x"; no digits read as 0.
uint32_t ParseNumber(const char16_t* text)
{
    // Each UTF-16 unit above ASCII becomes '?', where from_chars stops, so " 0x1F" gives 31 and
    // "12ab" gives 12.
    std::string s;
    for (const char16_t* p = text; p && *p; ++p)
        s.push_back(*p < 0x80 ? char(*p) : '?');
    size_t at = s.find_first_not_of(" \t");
    if (at == std::string::npos)
        return 0;
    int base = 10;
    if (s.compare(at, 2, "0x") == 0 || s.compare(at, 2, "0X") == 0) {
        base = 16;
        at += 2;
    }
    uint32_t v = 0;
    // A failed or overflowing parse leaves v at 0, so "-5", "xyz" and any value past 4294967295
    // all store 0.
    std::from_chars(s.data() + at, s.data() + s.size(), v, base);
    return v;
}

} // namespace

IDialog* MakeDlgFSEditGradient(IMObject* owner, IFStyleIB* style)
{
    if (!style || style->FStyleGetKind() != FSTYLE_GRADIENT)
        return nullptr;
    return MakeSelectDlg<CDlgFSEditGradient>(CDlgFSEditGradient::kLayout, owner, style);
}

CDlgFSEditGradient::CDlgFSEditGradient(IMObject* owner, IFStyleIB* style) : CDlgFSEdit(owner, style) {}

const char16_t* CDlgFSEditGradient::ValueName(const Choice& c, uint32_t value)
{
    for (uint32_t i = 0; i < c.count; ++i)
        if (c.values[i] != kNoChange && c.values[i] == value)
            return Entry(c.list, i);
    return u"???";
}

void* CDlgFSEditGradient::OnOther(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_GridCellChanged: return OnCellChanged(MPPTR);
    case MSG_CtlSelectorNotify: return OnMenuChoice(MPPTR);
    }
    return IM_RTN_NULL;
}

// Built once: a refill (Restore does not exist here) would drop typed text.
void CDlgFSEditGradient::FillOwn()
{
    IDataGridCtl* grid = SettingsGrid();
    FSTYLEREC_GRADIENT* rec = Rec();
    if (m_built || !grid || !rec)
        return;
    // Set before anything else, so a later Fill leaves the grid and its typed text untouched.
    m_built = 1;
    grid->CtlSetNotify(this);
    if (IMObject* dlg = DialogCtl())
        grid->Msg(MSG_CtlSetColor4, dlg->Msg(MSG_CtlGetColor4, nullptr));
    grid->GridReset();
    grid->GridInsertCols(0, 2);
    // Rows start at 0 here: the header row is built by hand, with its value cell read-only and
    // shaded like the name column.
    grid->GridInsertRows(0, kRows);
    grid->GridSetColWidth(0, 100);
    grid->GridSetColWidth(1, 259);
    for (uint32_t row = 0; row < kRows; ++row) {
        grid->GridSetCellText(row, 0, kRowNames[row]);
        grid->GridSetReadOnly(row, 0, true);
        grid->GridSetShaded(row, 0, true);
    }
    grid->GridSetCellText(kRowHeader, 1, u"Value");
    grid->GridSetReadOnly(kRowHeader, 1, true);
    grid->GridSetShaded(kRowHeader, 1, true);
    for (const Choice& c : kChoices) {
        grid->GridSetClickable(c.row, 1, true);
        grid->GridSetCellText(c.row, 1, ValueName(c, rec->*c.field));
    }
    // Colours are shown in hex, which ParseNumber reads back when they are typed with 0x.
    grid->GridSetCellHex(kRowStart, 1, rec->startColor);
    grid->GridSetCellHex(kRowEnd, 1, rec->endColor);
    grid->GridSetCellUInt(kRowOwnId, 1, rec->ownId);
    // The style's own id is only displayed; StoreNumber ignores its row.
    grid->GridSetReadOnly(kRowOwnId, 1, true);
    grid->GridSetShaded(kRowOwnId, 1, true);
    grid->GridSetCellUInt(kRowSecondId, 1, rec->secondId);
}

void* CDlgFSEditGradient::OnCellChanged(MSGP)
{
    MPARMPTR(const MSGS_GridNotify*, n);
    if (!n || !n->grid || n->grid != SettingsGrid() || n->col != 1)
        return IM_RTN_NOTHING;
    // A change on a pick row opens its popup rather than storing text; every other row goes to
    // StoreNumber.
    if (const Choice* c = ChoiceOfRow(n->row))
        OpenChoice(*c);
    else
        StoreNumber(n->row);
    Redraw();
    return IM_RTN_NOTHING;
}

void CDlgFSEditGradient::OpenChoice(const Choice& c)
{
    const auto* at = static_cast<const MOUSEPKT*>(MsgTo(pgp[hWinMgr], MSG_WinMgrGetMousePkt));
    const int32_t x = at ? at->x : 0;
    const int32_t y = at ? at->y : 0;
    IDataGridCtl* grid = SettingsGrid();
    ObjRef<IControl> menu(MakePopupSelR(c.selector, this, grid, x, y, c.list, grid, MsgParm(c.row)));
    if (!menu)
        return;
    // The popup starts on the entry for the record's current value.
    menu->Msg(MSG_CtlSelSetText, const_cast<char16_t*>(ValueName(c, Rec()->*c.field)));
    HoldMenu(menu.Get());
}

void CDlgFSEditGradient::StoreNumber(uint32_t row)
{
    // Only the start colour, the end colour and the second id are stored; the header, the own id
    // and the pick rows return with nothing written.
    uint32_t FSTYLEREC_GRADIENT::*field = nullptr;
    switch (row) {
    case kRowStart: field = &FSTYLEREC_GRADIENT::startColor; break;
    case kRowEnd: field = &FSTYLEREC_GRADIENT::endColor; break;
    case kRowSecondId: field = &FSTYLEREC_GRADIENT::secondId; break;
    default: return;
    }
    Rec()->*field = ParseNumber(SettingsGrid()->GridGetCellText(row, 1));
}

void* CDlgFSEditGradient::OnMenuChoice(MSGP)
{
    MPARMPTR(const MSGS_CtlSelectorNotify*, n);
    const Choice* c = n ? ChoiceOfSelector(n->id) : nullptr;
    if (!c || !TakeMenu())
        return IM_RTN_NOTHING;
    // index counts from 1; in the colour list index 2 is "No change" and is dropped, as is any
    // index past count.
    if (n->index < 1 || uint32_t(n->index) > c->count || c->values[n->index - 1] == kNoChange)
        return IM_RTN_NOTHING;
    const uint32_t i = uint32_t(n->index - 1);
    SettingsGrid()->GridSetCellText(c->row, 1, Entry(c->list, i));
    Rec()->*c->field = c->values[i];
    Redraw();
    return IM_RTN_NOTHING;
}
