/*
 * Edits a bitmap fill style's record through a two-row settings grid: the image file path, typed
 * in or chosen in a file dialog, and the fill type, chosen from a popup list. Grid edits, popup
 * picks, the browse button and the file dialog's answers all arrive through OnOther. Each change
 * is written into the record, and then the sample and the grid are redrawn. The open file dialog
 * is held in m_fileDlg until it answers, is cancelled, or is dropped when the editor ends or is
 * destroyed.
 */
#include "dialogs/CDlgFSEditBmp.h"

#include <drawkit.h>

#include "dialogs/SelectDlgMake.h"

namespace {

// The file the browse starts on.
constexpr char16_t kDefaultImage[] = u"LEAVES.BMP";

// Entries are separated by zero units, and the list ends with an empty entry; entry i lines up
// with kFillTypeValues[i].
constexpr char16_t kFillTypeList[]
    = u"Copy to top left\0Stretch to fit\0No change\0Expand to fit\0Expand to fill\0Tile to fill\0";
// Marks the entry that stands for no value, so it is never shown for a record's value and picking
// it changes nothing.
constexpr uint32_t kNoChange = 0xFFFFFFFF;
constexpr uint32_t kFillTypeValues[]
    = {FSTYLEBMP_COPY, FSTYLEBMP_STRETCH, kNoChange, FSTYLEBMP_FIT, FSTYLEBMP_COVER, FSTYLEBMP_TILE};
constexpr uint32_t kFillTypes = sizeof kFillTypeValues / sizeof kFillTypeValues[0];
// Index of "Stretch to fit", the text shown when no entry matches a value.
constexpr uint32_t kStretchEntry = 1;

enum : uint32_t {
    kRowImageFile = 1,
    kRowFillType = 2,
    kRows = 3,
};

constexpr const char16_t* kRowNames[kRows] = {u"Setting", u"Image file", u"Fill type"};

// Skips i entries; an index past the last one stops at the empty end entry, so i of 9 gives an
// empty text.
const char16_t* FillTypeEntry(uint32_t i)
{
    const char16_t* list = kFillTypeList;
    for (; i > 0 && *list; --i)
        list += std::char_traits<char16_t>::length(list) + 1;
    return list;
}

// A value no entry carries shows as "Stretch to fit".
const char16_t* FillTypeName(uint32_t value)
{
    for (uint32_t i = 0; i < kFillTypes; ++i)
        if (kFillTypeValues[i] != kNoChange && kFillTypeValues[i] == value)
            return FillTypeEntry(i);
    return FillTypeEntry(kStretchEntry);
}

} // namespace

// Only a bitmap style gets this editor; a null style or any other kind gives no dialog.
IDialog* MakeDlgFSEditBmp(IMObject* owner, IFStyleIB* style)
{
    if (!style || style->FStyleGetKind() != FSTYLE_BITMAP)
        return nullptr;
    return MakeSelectDlg<CDlgFSEditBmp>(CDlgFSEditBmp::kLayout, owner, style);
}

CDlgFSEditBmp::CDlgFSEditBmp(IMObject* owner, IFStyleIB* style) : CDlgFSEdit(owner, style) { }

// A dialog never built ends without its end: the file dialog goes here.
CDlgFSEditBmp::~CDlgFSEditBmp() { DropFileDialog(); }

void* CDlgFSEditBmp::OnOther(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_GridCellChanged: return OnCellChanged(MPPTR);
    case MSG_CtlSelectorNotify: return OnMenuChoice(MPPTR);
    case MSG_BtnNotify: return OnButton(MPPTR);
    case MSG_DlgFileResult: return OnFileResult(MPPTR);
    case MSG_DlgFileCancel: return OnFileCancel();
    }
    return IM_RTN_NULL;
}

void CDlgFSEditBmp::FillOwn()
{
    FSTYLEREC_BITMAP* rec = Rec();
    IDataGridCtl* grid = rec ? StartSettingRows(kRowNames, kRows) : nullptr;
    if (!grid)
        return;
    grid->GridSetCellText(kRowImageFile, 1, rec->imageFile ? rec->imageFile->StrText() : u"");
    grid->GridSetCellText(kRowFillType, 1, FillTypeEntry(kStretchEntry));
    grid->GridSetClickable(kRowFillType, 1, true);
    grid->GridSetCellText(kRowFillType, 1, FillTypeName(rec->fillType));
}

// The image the style holds was loaded from the old file.
void CDlgFSEditBmp::SetImageFile(const char16_t* path)
{
    FSTYLEREC_BITMAP* rec = Rec();
    if (!rec || !rec->imageFile)
        return;
    // A null path empties the file name; the image is released and nulled only when the style
    // holds a file name at all.
    rec->imageFile->StrSet(path ? path : u"");
    if (rec->image) {
        rec->image->Release();
        rec->image = nullptr;
    }
}

void* CDlgFSEditBmp::OnCellChanged(MSGP)
{
    MPARMPTR(const MSGS_GridNotify*, n);
    // Only edits in the value column of this editor's own settings grid are acted on.
    if (!n || !n->grid || n->grid != SettingsGrid() || n->col != 1)
        return IM_RTN_NOTHING;
    if (n->row == kRowImageFile)
        SetImageFile(SettingsGrid()->GridGetCellText(kRowImageFile, 1));
    else if (n->row == kRowFillType)
        OpenFillTypes();
    Redraw();
    return IM_RTN_NOTHING;
}

void CDlgFSEditBmp::OpenFillTypes()
{
    // The popup opens at the mouse, or at 0,0 when the window manager gives no packet.
    const auto* at = static_cast<const MOUSEPKT*>(MsgTo(pgp[hWinMgr], MSG_WinMgrGetMousePkt));
    const int32_t x = at ? at->x : 0;
    const int32_t y = at ? at->y : 0;
    IDataGridCtl* grid = SettingsGrid();
    ObjRef<IControl> menu(MakePopupSelR(kFillTypeMenuId, this, grid, x, y, kFillTypeList, grid, MsgParm(kRowFillType)));
    if (!menu)
        return;
    menu->Msg(MSG_CtlSelSetText, const_cast<char16_t*>(grid->GridGetCellText(kRowFillType, 1)));
    HoldMenu(menu.Get());
}

// "No change" and a dismissal leave the fill type and the cell.
void* CDlgFSEditBmp::OnMenuChoice(MSGP)
{
    MPARMPTR(const MSGS_CtlSelectorNotify*, n);
    // The notice must come from the fill-type popup, and TakeMenu must succeed, before anything
    // changes.
    if (!n || n->id != kFillTypeMenuId || !TakeMenu())
        return IM_RTN_NOTHING;
    // index counts from 1: "No change", index 3, maps to kFillTypeValues[2] and is dropped, as is
    // any index outside 1 to 6.
    if (n->index < 1 || uint32_t(n->index) > kFillTypes || kFillTypeValues[n->index - 1] == kNoChange || !Rec())
        return IM_RTN_NOTHING;
    const uint32_t i = uint32_t(n->index - 1);
    SettingsGrid()->GridSetCellText(kRowFillType, 1, FillTypeEntry(i));
    Rec()->fillType = kFillTypeValues[i];
    Redraw();
    return IM_RTN_NOTHING;
}

// The file dialog is opened here, not through the document manager, so
// that the editor can let it go when it ends first. A browse while one is
// open replaces it.
void* CDlgFSEditBmp::OnButton(MSGP)
{
    MPARMPTR(const MSGS_BtnNotify*, n);
    if (!n || n->id != kFourthId || !n->down)
        return IM_RTN_NOTHING;
    DropFileDialog();
    // The path buffer is reset to the default file name, its terminator included, before the
    // dialog is made on it.
    std::char_traits<char16_t>::copy(m_path, kDefaultImage, std::char_traits<char16_t>::length(kDefaultImage) + 1);
    IDialog* dlg = MakeDlgFileName(this, nullptr, m_path, nullptr, FDLG_OPEN, nullptr, nullptr);
    if (dlg) {
        // The editor takes a reference of its own before m_fileDlg holds the dialog, which keeps
        // it alive until it is answered or dropped.
        dlg->AddRef();
        m_fileDlg.Reset(dlg);
    }
    return IM_RTN_NOTHING;
}

void* CDlgFSEditBmp::OnFileResult(MSGP)
{
    MPARMPTR(const MSGS_DlgFileResult*, r);
    // An answer counts only while a dialog is held, so one arriving after a drop or a cancel does
    // nothing.
    if (!m_fileDlg || !r || !r->path)
        return IM_RTN_NOTHING;
    // The dialog is let go first, so a later DropFileDialog has nothing left to close.
    m_fileDlg.Reset();
    SetImageFile(r->path);
    // The grid does not yet show the browsed path, so the editor is filled again before the
    // settings are redrawn.
    Fill();
    RedrawSample();
    MsgTo(Settings(), MSG_CtlDraw, nullptr);
    return IM_RTN_NOTHING;
}

void* CDlgFSEditBmp::OnFileCancel()
{
    m_fileDlg.Reset();
    return IM_RTN_NOTHING;
}

void CDlgFSEditBmp::DropFileDialog()
{
    IDialog* dlg = m_fileDlg.Get();
    if (!dlg)
        return;
    // The asker is cleared before the dialog is ended, so that ending it sends nothing back to
    // this editor.
    dlg->Msg(MSG_DlgSetAsker, nullptr);
    if (IMObject* ctl = dlg->DlgGetCtl())
        ctl->Msg(MSG_DlgEnd, nullptr);
    m_fileDlg.Reset();
    // An answer posted before the asker was cleared still waits.
    if (auto* mq = GPObj<IMsgQueue>(hMsgQueue)) {
        mq->MQCancel(this, MSG_DlgFileResult);
        mq->MQCancel(this, MSG_DlgFileCancel);
    }
}

void CDlgFSEditBmp::Ending() { DropFileDialog(); }
