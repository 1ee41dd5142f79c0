#include "image/CCmdWriteImg.h"

#include <algorithm>
#include <new>

#include <basekit/services/SvcExpandedPath.h>
#include <drawkit/cmd/CmdStarts.h>

#include "base/KvwCmdsText.h"
#include "image/ImageExport.h"
#include "pattern/FileDialogSteps.h"

namespace {

constexpr char16_t kExportSizeRequest[] = u"$REQINT";
constexpr char16_t kExportPickRequest[] = u"$REQPICKSS";
// The file proposed when the user gives none: "screen.png" in the folder of
// the current drawing.
constexpr char16_t kProposedFile[] = u"$screen.png";
// The framework's prompts: the file, the width (the current size at %1 and
// %2) and the height; the plug-in's prompt for the objects.
constexpr uint32_t kRscFilePrompt = 513;
constexpr uint32_t kRscWidthPrompt = 511;
constexpr uint32_t kRscHeightPrompt = 512;
constexpr uint32_t kTextExportPick = 67;
// The title of the alert that says why a file was not written.
constexpr uint32_t kRscExportErrorTitle = 517;
// A fresh profile's size.
constexpr int32_t kExportFirstWidth = 500;
constexpr int32_t kExportFirstHeight = 400;
// Room in the width prompt for the two numbers put into it.
constexpr size_t kExportPromptRoom = 32;

// The save dialog's file type, kept for the life of the process.
int32_t g_saveFilter = 0;

SESSIONDATA* ExportSession()
{
    return static_cast<SESSIONDATA*>(MsgTo(pgp[hSessionMgr], MSG_SessGetData));
}

template <bool toClipboard>
IMObject* StartWriteImg()
{
    auto* cmd = new (std::nothrow) CCmdWriteImg(toClipboard);
    if (!cmd)
        return CmdStartStatus(CMDSTART_DONE);
    cmd->Begin();
    return cmd;
}

}  // namespace

IMObject* StartCmdWrImgFile()
{
    return StartWriteImg<false>();
}

IMObject* StartCmdWrImgClip()
{
    return StartWriteImg<true>();
}

CCmdWriteImg::CCmdWriteImg(bool toClipboard) : CCmd(CMDTYPE_NORMAL), m_toClipboard(toClipboard ? 1 : 0)
{
    fRepeatable = 1;
    fCmdIdsOnly = 1;
    TakeSessionSize();
}

CCmdWriteImg::~CCmdWriteImg()
{
    DetachDialog();
}

void CCmdWriteImg::Begin()
{
    if (m_toClipboard) {
        m_state = kAskWidth;
        CmdMgrRunCmd(kExportSizeRequest);
    } else {
        // The command takes the file's line itself, so that an empty Enter
        // reaches it as one: the text request ends on an empty line as on
        // Esc, which would end the command instead of opening the dialog.
        m_state = kAskFile;
    }
}

void CCmdWriteImg::TakeSessionSize()
{
    const SESSIONDATA* s = ExportSession();
    const bool ok = s && ExportSizeOk(s->clipbdWidth, s->clipbdHeight);
    m_width = uint32_t(ok ? s->clipbdWidth : kExportFirstWidth);
    m_height = uint32_t(ok ? s->clipbdHeight : kExportFirstHeight);
}

void* CCmdWriteImg::OnOther(MSGDISPATCH)
{
    switch (MSGID) {
    // A file's name may hold spaces.
    case MSG_CmdSpaceIsEnter: return MsgParmBool(m_state != kAskFile);
    case MSG_DlgFileResult: return OnFileResult(MPPTR);
    case MSG_DlgFileCancel: return OnFileCancel();
    }
    return CCmd::OnOther(MSGID, MPPTR);
}

void* CCmdWriteImg::OnCmdRestore(VOIDP)
{
    switch (m_state) {
    case kAskFile: DrawCmdPrompt(RscText(kRscFilePrompt)); break;
    case kAskWidth: {
        const char16_t* format = RscText(kRscWidthPrompt);
        if (!format) {
            DrawCmdPrompt(nullptr);
            break;
        }
        m_prompt.assign(std::char_traits<char16_t>::length(format) + kExportPromptRoom, u'\0');
        SvcStFormat(m_prompt.data(), u"ii", format, int32_t(m_width), int32_t(m_height));
        DrawCmdPrompt(m_prompt.c_str());
        break;
    }
    case kAskHeight: DrawCmdPrompt(RscText(kRscHeightPrompt)); break;
    case kAskObjects: DrawCmdPrompt(KvwCmdsText(kTextExportPick)); break;
    default: DrawCmdPrompt(nullptr); break;
    }
    return IM_RTN_NOTHING;
}

// The file's name, typed or chosen in the dialog; no text at all is an
// empty answer.
void* CCmdWriteImg::OnCmdText(MSGP)
{
    MPARMPTR(const char16_t*, text);
    if (!text || !*text)
        return m_state == kAskFile ? OnCmdBreak(nullptr) : IM_RTN_NOTHING;
    if (m_state != kAskFile)
        return IM_RTN_NOTHING;
    m_path = SvcExpandedPath(text);
    m_state = kAskWidth;
    CmdMgrRunCmd(kExportSizeRequest);
    return IM_RTN_NOTHING;
}

void* CCmdWriteImg::OnCmdBreak(VOIDP)
{
    switch (m_state) {
    case kAskFile: OpenSaveDialog(); break;
    case kAskWidth:
        TakeSessionSize();
        m_state = kAskObjects;
        CmdMgrRunCmd(kExportPickRequest);
        break;
    default: Release(); break;
    }
    return IM_RTN_NOTHING;
}

void CCmdWriteImg::OpenSaveDialog()
{
    // A proposal the dialog's buffer cannot hold starts it at its default
    // place rather than at a cut name.
    const std::u16string proposed = SvcExpandedPath(kProposedFile);
    std::fill(std::begin(m_dialogPath), std::end(m_dialogPath), u'\0');
    if (proposed.size() < std::size(m_dialogPath))
        std::copy(proposed.begin(), proposed.end(), m_dialogPath);
    DetachDialog();
    MSGS_DMgrFileNameDlg ask{this, nullptr, m_dialogPath, m_dialogPath, FDLG_SAVEAS, &g_saveFilter, nullptr};
    m_dialog = static_cast<IMObject*>(MsgTo(pgp[hDocMgr], MSG_DMgrFileNameDlg, &ask));
    if (m_dialog)
        m_dialog->AddRef();
}

void* CCmdWriteImg::OnFileResult(MSGP)
{
    MPARMPTR(const MSGS_DlgFileResult*, m);
    if (m_dialog) {
        m_dialog->Release();
        m_dialog = nullptr;
    }
    const char16_t* path = m && m->path ? m->path : m_dialogPath;
    // The chosen name goes on as if typed; an empty one changes nothing.
    if (!*path)
        return IM_RTN_NOTHING;
    return Msg(MSG_CmdText, const_cast<char16_t*>(path));
}

// A cancelled dialog leaves the command waiting for the file.
void* CCmdWriteImg::OnFileCancel()
{
    if (m_dialog) {
        m_dialog->Release();
        m_dialog = nullptr;
    }
    return Msg(MSG_CmdRestore, nullptr);
}

void CCmdWriteImg::DetachDialog()
{
    DetachFileDialog(this, &m_dialog);
}

// A size no picture may have is asked for again.
void* CCmdWriteImg::OnCmdInt(MSGP)
{
    const int64_t n = MsgI32(MPPTR);
    if (m_state == kAskWidth) {
        if (!ExportSideOk(n)) {
            CmdMgrRunCmd(kExportSizeRequest);
            return IM_RTN_NOTHING;
        }
        m_width = uint32_t(n);
        m_state = kAskHeight;
        CmdMgrRunCmd(kExportSizeRequest);
    } else if (m_state == kAskHeight) {
        if (!ExportSizeOk(m_width, n)) {
            CmdMgrRunCmd(kExportSizeRequest);
            return IM_RTN_NOTHING;
        }
        m_height = uint32_t(n);
        // Both sides were typed: the session keeps them for the next time.
        if (SESSIONDATA* s = ExportSession()) {
            s->clipbdWidth = int32_t(m_width);
            s->clipbdHeight = int32_t(m_height);
        }
        m_state = kAskObjects;
        CmdMgrRunCmd(kExportPickRequest);
    }
    return IM_RTN_NOTHING;
}

void* CCmdWriteImg::OnCmdSelSet(MSGP)
{
    // The command owns the set it was given.
    ObjRef<ISelSet> set(static_cast<ISelSet*>(MPPTR));
    if (m_state == kAskObjects && set)
        Output(set.Get());
    Release();
    return IM_RTN_NOTHING;
}

void CCmdWriteImg::Output(ISelSet* set)
{
    IMObject* doc = set->SSGetDoc();
    ObjRef<IImage> image(RenderObjects(set, m_width, m_height, m_toClipboard != 0));
    if (image && m_toClipboard) {
        MsgTo(pgp[hWinMgr], MSG_WinMgrCopyImage, image.Get());
    } else if (image) {
        std::u16string reason;
        if (!WriteImageFile(image.Get(), m_path, &reason)) {
            // Copies: the alert box fills resource blocks, which may move
            // the resource manager's texts.
            const char16_t* title = RscText(kRscExportErrorTitle);
            const std::u16string heading(title ? title : u"");
            const std::u16string text = m_path + u"\n" + reason;
            MakeDlgAlert(heading.c_str(), text.c_str(), nullptr);
        }
    }
    MsgTo(doc, MSG_DocRedraw);
}
