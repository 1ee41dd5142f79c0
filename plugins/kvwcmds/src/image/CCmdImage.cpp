#include "image/CCmdImage.h"

#include <algorithm>
#include <new>
#include <string>

#include <basekit/metadata/IMetadata.h>
#include <basekit/protocol/ObjKinds.h>
#include <basekit/services/SvcExpandedPath.h>
#include <drawkit/cmd/CmdStarts.h>
#include <drawkit/cmd/DrawCmdSteps.h>

#include "base/KvwCmdsText.h"
#include "pattern/FileDialogSteps.h"
#include "pattern/NewEntitySteps.h"

namespace {

// The file proposed the first time.
constexpr char16_t kImageFirstFile[] = u"%Documents/fishbowl.png";
// The plug-in's prompts by state: none while the dialog is open, the
// centre, then a point on the right side.
constexpr uint32_t kImagePrompts[] = {0, 45, 46};
// The handle that marks the right side while the mouse moves.
constexpr uint32_t kImageHandleLine = 0xFFEE0000;
constexpr uint32_t kImageHandleFill = 0xAFEE673B;
// The image object's file name field type.
constexpr uint32_t kImageFileNameType = 51;
// The picture its file gave the object, none when the file could not be
// read as a picture.
constexpr char16_t kImagePictureKey[] = u"image";

// The dialog's file types: a label (the type list's level and whether it
// starts open) and its patterns.
constexpr const char16_t* kImageFilters[][2] = {
    {u"0-All files", u"*.*"},
    {u"0+All Images", u"*.bmp;*.ico;*.jpeg;*.jpg;*.pfimg;*.png;*.tiff;*.tif"},
    {u"1+BMP Files", u"*.bmp"},
    {u"1+JPEG Files", u"*.jpeg;*.jpg"},
    {u"1+ICO Files", u"*.ico"},
    {u"1+PNG Files", u"*.png"},
    {u"1+TIFF Files", u"*.tiff;*.tif"},
};

// The image is marked as an undo step of its own once the file is chosen;
// the points follow the cursor through the command's own drawing.
//                              kind          points   request     undo mark                   texts         prompts
constexpr DrawCmdRow kImageRow{OBJKIND_IMAGE, MDT_PT3, u"$REQPT3", DrawCmdUndo::AtFirstObject, &KvwCmdsText, kImagePrompts};

// The file type chosen last, kept for the life of the process.
int32_t g_imageFilter = 1;

bool HasPicture(IMObject* image)
{
    auto* mdm = GPObj<IMetadata>(hMetadata);
    IMObject* picture = nullptr;
    return mdm && mdm->MDMObjGetData(image, kImagePictureKey, &picture, MDT_STROBJ) && picture;
}

}  // namespace

IMObject* StartCmdImage()
{
    auto* cmd = new (std::nothrow) CCmdImage();
    if (!cmd)
        return CmdStartStatus(CMDSTART_DONE);
    cmd->ChooseFile();
    return cmd;
}

CCmdImage::CCmdImage() : CDrawCmd(kImageRow)
{
    fCmdIdsOnly = 1;
    m_filters = MakeStrList();
    if (m_filters)
        for (const auto& f : kImageFilters) {
            m_filters->StrListAdd(f[0]);
            m_filters->StrListAdd(f[1]);
        }
    // A proposal the buffer cannot hold starts the dialog at its default
    // place rather than at a cut name.
    const std::u16string first = SvcExpandedPath(kImageFirstFile);
    if (first.size() < std::size(m_path))
        std::copy(first.begin(), first.end(), m_path);
}

CCmdImage::~CCmdImage()
{
    DetachDialog();
    if (m_filters)
        m_filters->Release();
}

void CCmdImage::ChooseFile()
{
    MSGS_DMgrFileNameDlg ask{this, m_filters ? m_filters->StrListBuffer() : nullptr, m_path, m_path, FDLG_OPEN,
                             &g_imageFilter, nullptr};
    m_dialog = static_cast<IMObject*>(MsgTo(pgp[hDocMgr], MSG_DMgrFileNameDlg, &ask));
    if (m_dialog)
        m_dialog->AddRef();
}

void* CCmdImage::OnAbort(VOIDP)
{
    Forget();
    return OnAbortNewEntity(this);
}

void* CCmdImage::OnOther(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DlgFileCancel: return OnAbortNewEntity(this);
    case MSG_DlgFileResult: return OnFileResult(MPPTR);
    }
    return CCmd::OnOther(MSGID, MPPTR);
}

void* CCmdImage::OnFileResult(MSGP)
{
    MPARMPTR(const MSGS_DlgFileResult*, m);
    if (m_dialog) {
        m_dialog->Release();
        m_dialog = nullptr;
    }
    // A copy: the result's buffer is the command's own, or the sender's.
    const std::u16string path(m && m->path ? m->path : m_path);
    if (state != kChooseFile || path.empty())
        return OnAbortNewEntity(this);
    IMObject* image = MakeFirst();
    if (!image)
        return IM_RTN_NOTHING;
    if (IStr* name = MakeStr(path.c_str())) {
        DrawCmdSetField(image, u"filename", &name, kImageFileNameType);
        name->Release();
    }
    // The image object keeps no text of its own: the file name above is
    // what names its picture.
    MSGS_EntSetValue text{};
    text.ptr = const_cast<char16_t*>(path.c_str());
    image->Msg(MSG_EntSetText, &text);
    state = kAskCentre;
    Ask(false);
    return IM_RTN_NOTHING;
}

void CCmdImage::OnPoint(const GPOINT3D& p)
{
    IMObject* image = Made();
    if (!image || (state != kAskCentre && state != kAskRightSide)) {
        Msg(MSG_CmdAbort, nullptr);
        return;
    }
    if (state == kAskCentre) {
        SetPoint(u"origin", p);
        image->Msg(MSG_EntDataChanged, nullptr);
        state = kAskRightSide;
        Ask(false);
        return;
    }
    SetPoint(u"rightside", p);
    image->Msg(MSG_EntDataChanged, nullptr);
    // A picture goes without an outline. One whose file could not be read
    // is drawn as its outline alone, in the object's colour: a colour word
    // of 0 would leave the user an object that shows nothing at all.
    auto* props = static_cast<uint32_t*>(image->Msg(MSG_EntGetProps, nullptr));
    if (props && HasPicture(image))
        props[ENTPROP_COLOR] = 0;
    HandOver();
    Release();
}

void* CCmdImage::OnCmdDrawCsr(const MSGS_CmdDrawCsr* m)
{
    if (!m || !m->engine || !m->point)
        return IM_RTN_NOTHING;
    if (state == kAskCentre) {
        m->engine->Msg(MSG_GPXHCsr2, m->point);
        return IM_RTN_NOTHING;
    }
    IMObject* image = Made();
    if (state != kAskRightSide || !image)
        return IM_RTN_NOTHING;
    const GPOINT3D at = *m->point;
    SetPoint(u"rightside", at);
    image->Msg(MSG_EntDataChanged, nullptr);
    DrawCmdDrawNow(m->view, image);
    IGeoProc* gp = m->engine;
    const uint32_t line = gp->GPSetLineColor(kImageHandleLine);
    const uint32_t fill = gp->GPSetFillColor(kImageHandleFill);
    GPOINT2D handle{at.x, at.y};
    gp->Msg(MSG_GPDrawHandle, &handle);
    gp->GPSetLineColor(line);
    gp->GPSetFillColor(fill);
    return IM_RTN_NOTHING;
}

void CCmdImage::DetachDialog()
{
    DetachFileDialog(this, &m_dialog);
}
