/*
 * Builds and runs the about box, which shows a title chosen by product flags, the program's
 * picture, a version line and the framework's build date. MakeDlgAbout hands back the owner
 * already open, or makes a new one and lays out the standard box. The dialog's init message then
 * fills each control it finds. The static s_open is set by the constructor and cleared only by the
 * destructor of the owner it still names. The owner releases itself when its dialog ends.
 */
#include "dialogs/CDlgAbout.h"

#include <string>

#include "basekit/images/IImage.h"
#include "basekit/plugins/IXPMgr.h"
#include "basekit/rsc/IRscMgr.h"
#include "basekit/system/ISystem.h"
#include "dialogs/StdBoxParts.h"
#include "panekit/controls/IButtonCtl.h"
#include "panekit/controls/ILabelCtl.h"

namespace {

constexpr uint32_t kImageCtl = 500;
constexpr uint32_t kVersionLabel = 512;
constexpr uint32_t kDateLabel = 513;
constexpr uint32_t kOkButton = 598;
constexpr char16_t kProgramImage[] = u"%RscPath/program.png";
// The framework's own picture when the program brings none.
constexpr uint32_t kLogoImage = 19;
constexpr uint32_t kTextVersion = 403;
constexpr uint32_t kTextAboutSibling = 425;
constexpr uint32_t kTextAboutSiblingHome = 426;
constexpr uint32_t kTextAboutProgram = 428;
// Product-flag bits that name the sibling product and its edition.
constexpr uint32_t kFlagSibling = 1;
constexpr uint32_t kFlagSiblingHome = 4;

} // namespace

IDialog* MakeDlgAbout()
{
    // A second request gets the open owner back, so no second about box is built.
    if (CDlgAbout* open = CDlgAbout::Open())
        return open;
    auto* owner = new CDlgAbout();
    BuildStdBox(owner, kLayoutAbout);
    return owner;
}

CDlgAbout::CDlgAbout()
{
    s_open = this;
}

CDlgAbout::~CDlgAbout()
{
    // The guard lets only the recorded owner clear the pointer.
    if (s_open == this)
        s_open = nullptr;
}

void* CDlgAbout::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DlgInit: return OnInit(MPPTR);
    case MSG_DlgEnd: return OnEnd();
    case MSG_DlgGetCtl: return m_dialog;
    case MSG_DlgSetTitle: return OnSetTitle(MPPTR);
    }
    return IM_RTN_IGNORED;
}

IImage* CDlgAbout::ProgramImage()
{
    // The program's own picture is tried first. The framework logo is used only when the program
    // has none, and it is handed out as a copy so the caller can own it.
    if (IImage* image = MakeImage(kProgramImage))
        return image;
    auto* rsc = GPObj<IRscMgr>(hRscMgr);
    auto* logo = rsc ? static_cast<IImage*>(rsc->RscPtr(kLogoImage)) : nullptr;
    return logo ? logo->ImgCopy() : nullptr;
}

const char16_t* CDlgAbout::Title()
{
    auto* sys = GPObj<ISystem>(hSystem);
    // The sibling bit is tested first, so when both bits are set the sibling title wins.
    if (sys && sys->SysTestAppFlags(kFlagSibling))
        return RscText(kTextAboutSibling);
    if (sys && sys->SysTestAppFlags(kFlagSiblingHome))
        return RscText(kTextAboutSiblingHome);
    return RscText(kTextAboutProgram);
}

void* CDlgAbout::OnInit(MSGP)
{
    m_dialog = static_cast<IMObject*>(MPPTR);
    // Without a dialog control there is nothing to fill, and no control pointer is looked up.
    if (!m_dialog)
        return IM_RTN_NOTHING;
    m_image = DlgControl(m_dialog, kImageCtl);
    m_version = DlgControl(m_dialog, kVersionLabel);
    m_date = DlgControl(m_dialog, kDateLabel);
    m_ok = DlgControl(m_dialog, kOkButton);
    m_dialog->Msg(MSG_DlgSetTitle, const_cast<char16_t*>(Title()));
    // The picture control keeps a copy of its own.
    ObjRef<IImage> image(ProgramImage());
    if (m_image && image)
        m_image->Msg(MSG_BtnSetImage, image.Get());
    // The version line is the resource prefix with the application's version text appended. With
    // no application, or a null answer, only the prefix shows.
    std::u16string version = RscText(kTextVersion);
    if (IMObject* app = pgp[hApplication])
        if (auto* text = static_cast<const char16_t*>(app->Msg(MSG_AppGetVersion, nullptr)))
            version += text;
    if (m_version)
        m_version->Msg(MSG_LabelSetText, version.data());
    auto* plugins = GPObj<IXPMgr>(hXPMgr);
    const char16_t* date = plugins ? plugins->XPBuildDate() : nullptr;
    // The date label is set only when the plugin manager answers. Otherwise it keeps the text from
    // the layout.
    if (m_date && date)
        m_date->Msg(MSG_LabelSetText, const_cast<char16_t*>(date));
    if (m_ok)
        m_ok->Msg(MSG_CtlSetNotify, this);
    return IM_RTN_NOTHING;
}

void* CDlgAbout::OnSetTitle(MSGP)
{
    if (!m_dialog)
        return IM_RTN_NOTHING;
    m_dialog->Msg(MSG_DlgSetTitle, MPPTR);
    // The dialog is marked changed so the new title is drawn.
    m_dialog->Msg(MSG_CtlChanged, MsgParm(1u));
    return IM_RTN_NOTHING;
}

void* CDlgAbout::OnEnd()
{
    Release();
    return IM_RTN_NOTHING;
}
