#include "dialogs/CDlgFSEditSym.h"

#include <drawkit.h>

#include "dialogs/SelectDlgMake.h"

namespace {

enum : uint32_t {
    kRowSymbol = 1,
    kRowXStep = 2,
    kRowYStep = 3,
    kRowXScale = 4,
    kRowYScale = 5,
    kRowXYRotation = 6,
    kRowPatternRotation = 7,
    kRowSampleSize = 8,
    kRows = 9,
};

constexpr const char16_t* kRowNames[kRows]
    = {u"Setting", u"Symbol name", u"X step distance",  u"Y step distance", u"X scale",
       u"Y scale", u"XY rotation", u"Pattern rotation", u"Sample size"};

// The record's number shown in a row, and whether it is an angle.
struct NumberRow {
    uint32_t row;
    double FSTYLEREC_SYMBOL::*field;
    bool angle;
};

constexpr NumberRow kNumberRows[] = {
    {kRowXStep, &FSTYLEREC_SYMBOL::xStep, false},
    {kRowYStep, &FSTYLEREC_SYMBOL::yStep, false},
    {kRowXScale, &FSTYLEREC_SYMBOL::xScale, false},
    {kRowYScale, &FSTYLEREC_SYMBOL::yScale, false},
    {kRowXYRotation, &FSTYLEREC_SYMBOL::xyRotation, true},
    {kRowPatternRotation, &FSTYLEREC_SYMBOL::patternRotation, true},
    {kRowSampleSize, &FSTYLEREC_SYMBOL::sampleSize, false},
};

const NumberRow* NumberRowOf(uint32_t row)
{
    for (const NumberRow& r : kNumberRows)
        if (r.row == row)
            return &r;
    return nullptr;
}

// A step below 0 would have the fill walk away for ever.
bool IsStep(uint32_t row) { return row == kRowXStep || row == kRowYStep; }

} // namespace

IDialog* MakeDlgFSEditSym(IMObject* owner, IFStyleIB* style)
{
    if (!style || style->FStyleGetKind() != FSTYLE_SYMBOL)
        return nullptr;
    return MakeSelectDlg<CDlgFSEditSym>(CDlgFSEditSym::kLayout, owner, style);
}

CDlgFSEditSym::CDlgFSEditSym(IMObject* owner, IFStyleIB* style) : CDlgFSEdit(owner, style) { }

CDlgFSEditSym::~CDlgFSEditSym() { DropPicker(); }

void* CDlgFSEditSym::OnOther(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_GridCellChanged: return OnCellChanged(MPPTR);
    case MSG_BtnNotify: return OnButton(MPPTR);
    case MSG_DlgPickSymResult: return OnPicked(MPPTR);
    }
    return IM_RTN_NULL;
}

void CDlgFSEditSym::FillOwn()
{
    FSTYLEREC_SYMBOL* rec = Rec();
    IDataGridCtl* grid = rec ? StartSettingRows(kRowNames, kRows) : nullptr;
    if (!grid)
        return;
    grid->GridSetCellText(kRowSymbol, 1, rec->symbolName ? rec->symbolName->StrText() : u"");
    for (const NumberRow& r : kNumberRows) {
        MSGS_GridCellDouble m{r.row, 1, rec->*r.field};
        grid->Msg(r.angle ? MSG_GridSetCellAngle2 : MSG_GridSetCellDouble, &m);
    }
}

// The definition found for the old name is not the new one's.
void CDlgFSEditSym::SetSymbolName(const char16_t* name)
{
    FSTYLEREC_SYMBOL* rec = Rec();
    if (!rec || !rec->symbolName)
        return;
    rec->symbolName->StrSet(name ? name : u"");
    rec->symbolId = 0;
}

void* CDlgFSEditSym::OnCellChanged(MSGP)
{
    MPARMPTR(const MSGS_GridNotify*, n);
    if (!n || !n->grid || n->grid != SettingsGrid() || n->col != 1)
        return IM_RTN_NOTHING;
    if (n->row == kRowSymbol)
        SetSymbolName(SettingsGrid()->GridGetCellText(kRowSymbol, 1));
    else
        StoreNumber(n->row);
    Redraw();
    return IM_RTN_NOTHING;
}

// At full precision; angles are typed in degrees. A refused step leaves
// the field, and the cell shows it again.
void CDlgFSEditSym::StoreNumber(uint32_t row)
{
    const NumberRow* r = NumberRowOf(row);
    FSTYLEREC_SYMBOL* rec = Rec();
    if (!r || !rec)
        return;
    IDataGridCtl* grid = SettingsGrid();
    const double v = r->angle ? grid->GridGetCellAngle(row, 1) : grid->GridGetCellDouble(row, 1);
    if (IsStep(row) && v < 0) {
        grid->GridSetCellDouble(row, 1, rec->*r->field);
        return;
    }
    rec->*r->field = v;
}

// The picker is opened on the style's drawing; a browse while one is open
// replaces it.
void* CDlgFSEditSym::OnButton(MSGP)
{
    MPARMPTR(const MSGS_BtnNotify*, n);
    if (!n || n->id != kFourthId || !n->down)
        return IM_RTN_NOTHING;
    DropPicker();
    auto* doc = static_cast<IDocFile*>(MsgTo(Style(), MSG_EntGetDoc));
    if (!doc)
        return IM_RTN_NOTHING;
    IDialog* picker = MakeDlgPickSym(doc, this);
    if (picker) {
        picker->AddRef();
        m_picker.Reset(picker);
    }
    return IM_RTN_NOTHING;
}

// An answer without a name (the picker closed) changes nothing. The
// picker is let go either way: one still open would answer later.
void* CDlgFSEditSym::OnPicked(MSGP)
{
    MPARMPTR(const MSGS_DlgPickSymResult*, r);
    DropPicker();
    if (!r || !r->name || !SettingsGrid())
        return IM_RTN_NOTHING;
    SetSymbolName(r->name);
    SettingsGrid()->GridSetCellText(kRowSymbol, 1, r->name);
    Redraw();
    return IM_RTN_NOTHING;
}

void CDlgFSEditSym::DropPicker()
{
    if (IDialog* picker = m_picker.Get())
        picker->Msg(MSG_DlgPickSymSetAsker, nullptr);
    m_picker.Reset();
}

void CDlgFSEditSym::Ending() { DropPicker(); }
