/*
 * Edits a hatch style made of line sets, each with offsets, spacing, bearing and a list of segment
 * lengths in which a negative length is a gap. The settings grid shows the style's sample size and
 * scale and the current set's values, and the fourth control is a second grid listing that set's
 * segments. m_cur picks the current set, and CurrentSet clamps it to the set count. Cell edits,
 * cell clicks, popup picks and the set buttons all arrive through OnOther. Each change updates the
 * record, recomputes the pattern length when segments change, and then Refill rebuilds both grids
 * and redraws.
 */
#include "dialogs/CDlgFSEditHatch.h"

#include <drawkit.h>

#include <cmath>

#include "dialogs/SelectDlgMake.h"

namespace {

// One id serves both popups; the popup's value1 tells which grid it was opened on.
constexpr uint32_t kMenuId = 999;
// Length of the segment added when the header of an empty segment list is clicked.
constexpr float kFirstSegment = 0.25f;

constexpr char16_t kSegmentMenu[] = u"Add Segment\0Flip Sign\0Continue\0Alternate Signs\0Delete Segment\0";
constexpr char16_t kSetMenu[] = u"Next Set\0Prior Set\0Continue\0Add Set\0Delete Set\0";

// Popup indexes count from 1 in list order, so these match the entries of kSegmentMenu and, below,
// kSetMenu.
enum : int32_t {
    kSegAdd = 1,
    kSegFlip = 2,
    kSegContinue = 3,
    kSegAlternate = 4,
    kSegDelete = 5,
};

enum : int32_t {
    kSetNext = 1,
    kSetPrior = 2,
    kSetContinue = 3,
    kSetAdd = 4,
    kSetDelete = 5,
};

// The settings grid's rows.
enum : uint32_t {
    kRowHeader = 0,
    kRowSampleSize = 1,
    kRowScale = 2,
    kRowOffsetSide = 3,
    kRowOffsetAlong = 4,
    kRowSpacing = 5,
    kRowBearing = 6,
    kRowPatternLength = 7,
    kSettingRows = 8,
};

constexpr const char16_t* kSettingNames[kSettingRows] = {u"Setting",      u"Sample size", u"Scale",   u"Offset side",
                                                         u"Offset along", u"Spacing",     u"Bearing", u"Pattern length"};

} // namespace

IDialog* MakeDlgFSEditHatch(IMObject* owner, IFStyleIB* style)
{
    if (!style || style->FStyleGetKind() != FSTYLE_HATCH)
        return nullptr;
    return MakeSelectDlg<CDlgFSEditHatch>(CDlgFSEditHatch::kLayout, owner, style);
}

CDlgFSEditHatch::CDlgFSEditHatch(IMObject* owner, IFStyleIB* style) : CDlgFSEdit(owner, style) {}

void* CDlgFSEditHatch::OnOther(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_GridCellChanged: return OnCellChanged(MPPTR);
    case MSG_GridCellClick: return OnCellClick(MPPTR);
    case MSG_CtlSelectorNotify: return OnMenuChoice(MPPTR);
    case MSG_BtnNotify: return OnButton(MPPTR);
    }
    return IM_RTN_NULL;
}

IDataGridCtl* CDlgFSEditHatch::SegmentGrid() const
{
    return AsView<IDataGridCtl>(Fourth());
}

uint32_t CDlgFSEditHatch::SetCount() const
{
    // No record, or no set array, counts as zero sets.
    return Rec() && Rec()->families ? Rec()->families->ArrayCount() : 0;
}

FSTYLEHATCHFAMILY* CDlgFSEditHatch::CurrentSet()
{
    const uint32_t n = SetCount();
    if (n == 0)
        return nullptr;
    // m_cur is pulled back inside the array, so with 3 sets an m_cur of 5 becomes 2, and it stays
    // 2 for later calls.
    if (m_cur >= n)
        m_cur = n - 1;
    return static_cast<FSTYLEHATCHFAMILY*>(Rec()->families->ArrayAt(m_cur));
}

IArray* CDlgFSEditHatch::Segments(bool make)
{
    FSTYLEHATCHFAMILY* set = CurrentSet();
    if (!set)
        return nullptr;
    // The segment array is created only on request, so reading an empty set never allocates.
    if (!set->segments && make)
        set->segments = MakeArray(sizeof(float), 8, alignof(float));
    return set->segments;
}

uint32_t CDlgFSEditHatch::SegmentCount()
{
    IArray* segs = Segments(false);
    return segs ? segs->ArrayCount() : 0;
}

float CDlgFSEditHatch::Segment(uint32_t i)
{
    IArray* segs = Segments(false);
    const auto* v = segs ? static_cast<const float*>(segs->ArrayAt(i)) : nullptr;
    // An index with no element reads as 0.
    return v ? *v : 0.0f;
}

void CDlgFSEditHatch::SetSegment(uint32_t i, float v)
{
    IArray* segs = Segments(false);
    // A write past the end does nothing.
    if (auto* at = segs ? static_cast<float*>(segs->ArrayAt(i)) : nullptr)
        *at = v;
}

void CDlgFSEditHatch::FillOwn()
{
    FillSettings();
    FillSegments();
}

void CDlgFSEditHatch::PrepareGrid(IDataGridCtl* grid)
{
    // Both grids report their edits and clicks to this editor, take the dialog's colours, and
    // start empty.
    grid->CtlSetNotify(this);
    if (IMObject* dlg = DialogCtl())
        grid->Msg(MSG_CtlSetColor4, dlg->Msg(MSG_CtlGetColor4, nullptr));
    grid->GridReset();
}

void CDlgFSEditHatch::FillSettings()
{
    IDataGridCtl* grid = SettingsGrid();
    FSTYLEREC_HATCH* rec = Rec();
    if (!grid || !rec)
        return;
    PrepareGrid(grid);
    const uint32_t count = SetCount();
    FSTYLEHATCHFAMILY* set = CurrentSet();
    grid->GridInsertCols(0, 2);
    grid->GridInsertRows(0, kSettingRows);
    grid->GridSetColWidth(0, 100);
    grid->GridSetColWidth(1, 253);
    for (uint32_t row = 0; row < kSettingRows; ++row) {
        grid->GridSetCellText(row, 0, kSettingNames[row]);
        grid->GridSetReadOnly(row, 0, true);
        grid->GridSetShaded(row, 0, true);
    }
    ObjRef<IStr> header(MakeStr());
    // With set 2 of 3 current the header reads "Current set 2 of 3 sets"; with no set it shows 0
    // of 0.
    StrFormat(header.Get(), u"NN", u"Current set %1 of %2 sets", set ? m_cur + 1 : 0, count);
    grid->GridSetCellText(kRowHeader, 1, header->StrText());
    grid->GridSetReadOnly(kRowHeader, 1, true);
    grid->GridSetCellFlag(MSG_GridSetCellBit800, kRowHeader, 1, true);
    grid->GridSetCellDouble(kRowSampleSize, 1, rec->sampleSize);
    grid->GridSetCellDouble(kRowScale, 1, rec->scale);
    // Without a set these value cells stay empty after the reset.
    if (set) {
        grid->GridSetCellDouble(kRowOffsetSide, 1, set->offsetSide);
        grid->GridSetCellDouble(kRowOffsetAlong, 1, set->offsetAlong);
        grid->GridSetCellDouble(kRowSpacing, 1, set->spacing);
        grid->GridSetCellAngle(kRowBearing, 1, set->bearing);
        grid->GridSetCellDouble(kRowPatternLength, 1, set->patternLength);
    }
    // Pattern length is derived from the segments, so it can only be read.
    grid->GridSetReadOnly(kRowPatternLength, 1, true);
    grid->GridSetShaded(kRowPatternLength, 1, true);
}

void CDlgFSEditHatch::FillSegments()
{
    IDataGridCtl* grid = SegmentGrid();
    if (!grid)
        return;
    PrepareGrid(grid);
    const uint32_t n = SegmentCount();
    grid->GridInsertCols(0, 1);
    grid->GridSetColWidth(0, 173);
    // Row 0 is the header and rows 1 to n are the segments, so segment i sits on row i + 1.
    grid->GridInsertRows(0, n + 1);
    grid->GridSetCellText(0, 0, u"Segment lengths (- is gap)");
    grid->GridSetReadOnly(0, 0, true);
    grid->GridSetCellFlag(MSG_GridSetCellBit800, 0, 0, n == 0);
    // The header is shaded only once segments exist; clicking it while none exist adds the first
    // one.
    grid->GridSetShaded(0, 0, n != 0);
    for (uint32_t i = 0; i < n; ++i)
        grid->GridSetCellDouble(i + 1, 0, Segment(i));
}

void CDlgFSEditHatch::RecomputeLength()
{
    FSTYLEHATCHFAMILY* set = CurrentSet();
    if (!set)
        return;
    float sum = 0;
    const uint32_t n = SegmentCount();
    for (uint32_t i = 0; i < n; ++i)
        sum += std::fabs(Segment(i));
    // The length goes into the set and straight into its cell, which the user can only read.
    set->patternLength = sum;
    if (IDataGridCtl* grid = SettingsGrid())
        grid->GridSetCellDouble(kRowPatternLength, 1, sum);
}

// Rebuilds both grids from the record, so any cell text that was not stored is replaced.
void CDlgFSEditHatch::Refill()
{
    FillSettings();
    FillSegments();
    RedrawSample();
    MsgTo(NameField(), MSG_CtlDraw, nullptr);
    MsgTo(Settings(), MSG_CtlDraw, nullptr);
    MsgTo(Fourth(), MSG_CtlDraw, nullptr);
}

void* CDlgFSEditHatch::OnCellChanged(MSGP)
{
    MPARMPTR(const MSGS_GridNotify*, n);
    if (!n || !n->grid)
        return IM_RTN_NOTHING;
    if (n->grid == SegmentGrid())
        StoreSegment(n->row);
    else if (n->grid == SettingsGrid())
        StoreSetting(n->row);
    else
        return IM_RTN_NOTHING;
    // Each accepted edit rebuilds both grids, so a cell then shows the value stored in the record
    // rather than the text typed.
    Refill();
    return IM_RTN_NOTHING;
}

// A text that reads as 0 (no number at all, say) is shown as "0".
void CDlgFSEditHatch::StoreSegment(uint32_t row)
{
    IDataGridCtl* grid = SegmentGrid();
    // The header row and any row past the last segment are ignored.
    if (row == 0 || row > SegmentCount())
        return;
    const double v = grid->GridGetCellDouble(row, 0);
    if (v == 0)
        grid->GridSetCellText(row, 0, u"0");
    SetSegment(row - 1, float(v));
    RecomputeLength();
}

// Values are kept with single precision, the sample size too.
void CDlgFSEditHatch::StoreSetting(uint32_t row)
{
    IDataGridCtl* grid = SettingsGrid();
    FSTYLEREC_HATCH* rec = Rec();
    FSTYLEHATCHFAMILY* set = CurrentSet();
    // The bearing row is read as an angle, the others as plain numbers.
    const double v = row == kRowBearing ? grid->GridGetCellAngle(row, 1) : grid->GridGetCellDouble(row, 1);
    switch (row) {
    case kRowSampleSize: rec->sampleSize = float(v); break;
    case kRowScale: rec->scale = float(v); break;
    case kRowOffsetSide:
        if (set)
            set->offsetSide = float(v);
        break;
    case kRowOffsetAlong:
        if (set)
            set->offsetAlong = float(v);
        break;
    case kRowSpacing:
        // Lines no distance apart never end.
        if (set && float(v) > 0)
            set->spacing = float(v);
        break;
    case kRowBearing:
        if (set)
            set->bearing = float(v);
        break;
    default: break;
    }
}

void CDlgFSEditHatch::OpenMenu(IDataGridCtl* grid, const char16_t* list, uint32_t row, int32_t x, int32_t y)
{
    // The grid rides along as the popup's first value and the row as its second, and both come
    // back in the selector notice.
    ObjRef<IControl> menu(MakePopupSelR(kMenuId, this, grid, x, y, list, grid, MsgParm(row)));
    HoldMenu(menu.Get());
}

void* CDlgFSEditHatch::OnCellClick(MSGP)
{
    MPARMPTR(const MSGS_GridClick*, c);
    if (!c || !c->grid)
        return IM_RTN_NOTHING;
    // A click on a segment row opens the segment menu; a click on the header adds a first segment
    // of 0.25, but only while the list is empty and a set exists.
    if (c->grid == SegmentGrid()) {
        if (c->row > 0) {
            OpenMenu(c->grid, kSegmentMenu, c->row, c->x, c->y);
        } else if (SegmentCount() == 0 && CurrentSet()) {
            if (IArray* segs = Segments(true))
                segs->ArrayAppend(&kFirstSegment, 1);
            RecomputeLength();
            Refill();
        }
    } else if (c->grid == SettingsGrid() && c->row == kRowHeader) {
        OpenMenu(c->grid, kSetMenu, c->row, c->x, c->y);
    }
    return IM_RTN_NOTHING;
}

void* CDlgFSEditHatch::OnMenuChoice(MSGP)
{
    MPARMPTR(const MSGS_CtlSelectorNotify*, n);
    if (!n || n->id != kMenuId || !TakeMenu())
        return IM_RTN_NOTHING;
    // The clicked row comes back as value2; segment rows map to index row - 1.
    const uint32_t row = MsgU32(n->value2);
    if (n->value1 == SegmentGrid() && row > 0)
        SegmentChoice(n->index, row - 1);
    else if (n->value1 == SettingsGrid())
        SetChoice(n->index);
    return IM_RTN_NOTHING;
}

void CDlgFSEditHatch::SegmentChoice(int32_t choice, uint32_t i)
{
    // Continue leaves the list and the display as they are.
    if (choice == kSegContinue)
        return;
    const uint32_t n = SegmentCount();
    IArray* segs = Segments(false);
    switch (choice) {
    case kSegAdd:
        if (i < n) {
            // Adds the opposite of segment i right after it: after 0.3 comes a gap of -0.3.
            const float gap = -Segment(i);
            segs->ArrayInsert(&gap, 1, i + 1);
        }
        break;
    case kSegFlip:
        if (i < n)
            SetSegment(i, -Segment(i));
        break;
    case kSegAlternate:
        if (n >= 1) {
            // Segment 0 keeps its sign and the rest alternate against it, each keeping its size:
            // 0.5, 0.2, 0.3 become 0.5, -0.2, 0.3.
            float sign = Segment(0) >= 0 ? -1.0f : 1.0f;
            for (uint32_t j = 1; j < n; ++j) {
                SetSegment(j, std::fabs(Segment(j)) * sign);
                sign = -sign;
            }
        }
        break;
    case kSegDelete:
        if (i < n)
            segs->ArrayDelete(1, i);
        break;
    default: break;
    }
    // Any segment choice but Continue, even one that changed nothing, recomputes the length and
    // refills.
    RecomputeLength();
    Refill();
}

void CDlgFSEditHatch::SetChoice(int32_t choice)
{
    if (choice == kSetContinue)
        return;
    const uint32_t n = SetCount();
    IArray* families = Rec() ? Rec()->families : nullptr;
    switch (choice) {
    case kSetNext:
        // Next and prior stop at the last set and the first.
        if (m_cur + 1 < n)
            ++m_cur;
        break;
    case kSetPrior:
        if (m_cur > 0)
            --m_cur;
        break;
    case kSetAdd:
        // A new style has no set to copy: its first set starts blank (no
        // spacing yet, so it draws nothing until one is typed) rather than
        // leaving the style with no way to get any lines at all.
        if (n == 0 && families) {
            const FSTYLEHATCHFAMILY blank{};
            if (families->ArrayInsert(&blank, 1, 0))
                m_cur = 0;
            break;
        }
        // Two equal sets, the later one current, each with a list of its own.
        if (FSTYLEHATCHFAMILY* set = CurrentSet()) {
            const FSTYLEHATCHFAMILY copy = *set;
            // The copy goes in at m_cur, so the original moves one place later and stays current
            // after ++m_cur, while the earlier copy keeps the original segment array.
            if (families->ArrayInsert(&copy, 1, m_cur)) {
                ++m_cur;
                FSTYLEHATCHFAMILY* later = CurrentSet();
                if (later->segments)
                    later->segments = later->segments->ArrayCopy();
            }
        }
        break;
    case kSetDelete:
        // A style left with one set keeps it; the removed set's segment array is released first,
        // and the current index steps back, so deleting set 0 leaves the new set 0 current.
        if (n >= 2) {
            if (FSTYLEHATCHFAMILY* set = CurrentSet(); set->segments)
                set->segments->Release();
            families->ArrayDelete(1, m_cur);
            m_cur = m_cur > 0 ? m_cur - 1 : 0;
        }
        break;
    default: break;
    }
    // Every choice but Continue refills, even when nothing changed.
    Refill();
}

void* CDlgFSEditHatch::OnButton(MSGP)
{
    MPARMPTR(const MSGS_BtnNotify*, b);
    if (!b || !b->down)
        return IM_RTN_NOTHING;
    // The four buttons do what the set menu's entries do, on the press only.
    switch (b->id) {
    case kNextId: SetChoice(kSetNext); break;
    case kPriorId: SetChoice(kSetPrior); break;
    case kAddId: SetChoice(kSetAdd); break;
    case kDeleteId: SetChoice(kSetDelete); break;
    default: break;
    }
    return IM_RTN_NOTHING;
}
