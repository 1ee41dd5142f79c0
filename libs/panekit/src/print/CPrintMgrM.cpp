#include "print/CPrintMgrM.h"

#include <algorithm>
#include <utility>

#include "hostkit/FileSafe.h"
#include "hostkit/Files.h"
#include "hostkit/Folders.h"
#include "hostkit/Utf.h"
#include "panekit/controls/IButtonCtl.h"
#include "panekit/controls/IEditCtl.h"
#include "panekit/controls/ITreeCtl.h"
#include "panekit/menu/IPopupMenu.h"
#include "print/CCupsBackend.h"

namespace {

// A4 in hundredths of a millimetre: the paper of a destination that names none.
constexpr int32_t kA4Width = 21000;
constexpr int32_t kA4Length = 29700;
constexpr int64_t kHundredthMmPerInch = 2540;
// The longest drawing name used in a file name, in UTF-8 bytes: with a
// number and ".pdf" after it the name stays within the 255 bytes a file
// name may have.
constexpr size_t kFileStemMax = 200;
// How many numbered names are tried before a file job gives up.
constexpr int32_t kFileNumberMax = 9999;
// What the command line says when a job went to a file, or why nothing
// was printed.
constexpr char16_t kSavedTo[] = u"Printed to ";
constexpr char16_t kNoFileIn[] = u"Nothing printed: cannot write in ";
constexpr char16_t kNotTaken[] = u"Nothing printed: the printer refused the job";

constexpr uint32_t kPaperWhite = 0xFFFFFFFF;

constexpr char16_t kStatusDefault[] = u"Default ";
constexpr char16_t kStatusBusy[] = u"Busy ";
constexpr char16_t kStatusReady[] = u"Ready ";

} // namespace

std::u16string BackendText(const std::string& s)
{
    std::u16string t = hk::Utf8ToUtf16(s.substr(0, CPrintMgrM::kTextMax * 4));
    if (t.size() > CPrintMgrM::kTextMax) {
        size_t n = CPrintMgrM::kTextMax;
        if (n > 0 && t[n - 1] >= 0xD800 && t[n - 1] <= 0xDBFF)
            --n;   // never cut a surrogate pair
        t.resize(n);
    }
    return t;
}

namespace {

std::u16string Text16(const char16_t* s)
{
    return s ? std::u16string(s) : std::u16string();
}

// Pixels of a length in hundredths of a millimetre at dpi.
int32_t Pixels(int32_t hundredthMm, int32_t dpi)
{
    return int32_t(int64_t(hundredthMm) * dpi / kHundredthMmPerInch);
}

} // namespace

CPrintMgrM::CPrintMgrM(std::unique_ptr<PrintBackend> backend, DrawMaker drawMaker)
    : m_backend(std::move(backend)), m_drawMaker(drawMaker)
{
    // The default printer is read when it is first needed: asking the print
    // system can take a while, and most sessions never print.
}

CPrintMgrM::~CPrintMgrM()
{
    if (m_inJob) {
        if (m_jobId)
            m_backend->CancelJob(m_jobDest, m_jobId);
        m_pageDraw.Reset();
        m_pageImage.Reset();
    }
    if (pgp && pgp[hPrintMgr] == this)
        pgp[hPrintMgr] = nullptr;
}

void* CPrintMgrM::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_PrintMgrReset: return OnReset();
    case MSG_PrintMgrBindDialog: return OnBindDialog(MPPTR);
    case MSG_PrintMgrStartDoc: return OnStartDoc(MPPTR);
    case MSG_PrintMgrStartPage: return OnStartPage(MPPTR);
    case MSG_PrintMgrEndPage: return OnEndPage();
    case MSG_PrintMgrEndDoc: return OnEndDoc();
    case MSG_PrintMgrAbort: return OnAbort();
    case MSG_PrintMgrPump: return OnPump();
    case MSG_PrintRun: return OnPrintRun(MPPTR);
    case MSG_PrintMgrColorMode: return OnColorMode(MPPTR);
    case MSG_PrintMgrDefaultPrinter: return OnDefaultPrinter();
    case MSG_PrintMgrQuickPrint: return OnQuickPrint(MPPTR);
    case MSG_PrintMgrGetDevice: return &m_page;
    case MSG_PrintMgrGetBackground: return MRTNVAL(m_background);
    case MSG_PrintMgrGetGrid: return MRTNVAL(m_grid);
    case MSG_TreeSelChanged: return OnTreeSelChanged(MPPTR);
    case MSG_EditEnter: return OnEditEnter(MPPTR);
    case MSG_BtnNotify: return OnBtnNotify(MPPTR);
    case MSG_CtlSelectorNotify: return OnSelectorNotify(MPPTR);
    }
    return IM_RTN_NOTHING;
}

void* CPrintMgrM::OnReset()
{
    m_dialog = nullptr;
    m_image = m_labelStatus = m_labelType = m_labelWhere = m_labelComment = nullptr;
    m_printers = m_copiesField = nullptr;
    return IM_RTN_TRUE;
}

// ---- Printers ---------------------------------------------------------------

void CPrintMgrM::ReadDestinations()
{
    std::vector<PrintDest> dests;
    if (!m_backend->Destinations(&dests))
        dests.clear();
    m_dests = std::move(dests);
}

const PrintDest* CPrintMgrM::FindDest(const std::u16string& name) const
{
    for (const PrintDest& d : m_dests) {
        if (BackendText(d.name) == name)
            return &d;
    }
    return nullptr;
}

bool CPrintMgrM::PrintsToFile() const
{
    return m_dests.empty() && m_selected == kFileEntry;
}

void CPrintMgrM::EnsurePrinters()
{
    if (!m_printersRead)
        OnDefaultPrinter();
}

void* CPrintMgrM::OnDefaultPrinter()
{
    ReadDestinations();
    m_printersRead = true;
    m_default.clear();
    for (const PrintDest& d : m_dests) {
        if (d.isDefault) {
            m_default = BackendText(d.name);
            break;
        }
    }
    // Without any destination the file entry stands in as the default.
    if (m_dests.empty())
        m_default = kFileEntry;
    else if (m_default.empty())
        m_default = BackendText(m_dests.front().name);
    if (m_selected.empty() || (!PrintsToFile() && !FindDest(m_selected))) {
        m_selected = m_default;
        m_settingsHeld = false;
        LoadSettings();
    }
    return IM_RTN_NOTHING;
}

void CPrintMgrM::LoadSettings()
{
    if (m_settingsHeld)
        return;
    m_caps = PrintCaps{};
    m_media.clear();
    if (PrintsToFile()) {
        m_settingsHeld = true;
        return;
    }
    const PrintDest* d = FindDest(m_selected);
    if (!d || !m_backend->Capabilities(d->name, &m_caps))
        return;
    m_settingsHeld = true;
}

void CPrintMgrM::PrinterStatus()
{
    if (PrintsToFile()) {
        m_status = std::u16string(kStatusDefault) + kStatusReady;
        m_where = hk::Utf8ToUtf16(hk::UserFolder("DOCUMENTS"));
        m_comment.clear();
        m_type = kFileEntry;
        return;
    }
    const PrintDest* d = FindDest(m_selected);
    if (!d)
        return;   // the texts keep what they said
    m_status = d->isDefault ? kStatusDefault : u"";
    m_status += d->busy ? kStatusBusy : kStatusReady;
    m_where = BackendText(d->location);
    m_comment = BackendText(d->info);
    m_type = m_selected;
}

// ---- Jobs -------------------------------------------------------------------

bool CPrintMgrM::MakeDevice()
{
    const int32_t xdpi = m_caps.xdpi > 0 ? m_caps.xdpi : kDefaultDpi;
    const int32_t ydpi = m_caps.ydpi > 0 ? m_caps.ydpi : xdpi;
    PrintMedia paper{{}, kA4Width, kA4Length};
    for (const PrintMedia& m : m_caps.media) {
        if (m.width > 0 && m.length > 0 && (m_media.empty() || m.name == m_media)) {
            paper = m;
            break;
        }
    }
    int32_t w = Pixels(paper.width, xdpi);
    int32_t h = Pixels(paper.length, ydpi);
    if (m_orientation == kPrintLandscape) {
        w = Pixels(paper.length, xdpi);
        h = Pixels(paper.width, ydpi);
    }
    if (w <= 0 || h <= 0)
        return false;
    m_device = DEVICE{};
    m_device.rect = RECT{0, 0, w - 1, h - 1};
    m_device.xdpi = xdpi;
    m_device.ydpi = ydpi;
    m_device.kind = 2;
    if (m_device.rect.right - m_device.rect.left > kMaxPageWidth) {
        m_device.rect = RECT{m_device.rect.left / 2, m_device.rect.top / 2, m_device.rect.right / 2,
                             m_device.rect.bottom / 2};
        m_device.xdpi /= 2;
        m_device.ydpi /= 2;
    }
    m_device.rect2 = RECT{};
    return true;
}

void* CPrintMgrM::OnStartDoc(MSGP)
{
    MPARMPTR(const char16_t*, name);
    if (m_inJob)
        return IM_RTN_FALSE;   // one job at a time
    EnsurePrinters();
    LoadSettings();
    if (!m_settingsHeld || !MakeDevice())
        return IM_RTN_FALSE;
    m_jobName = name && *name ? std::u16string(name) : std::u16string(kPrintTextJobName);
    m_jobToFile = PrintsToFile();
    m_jobDest = m_jobToFile ? std::string() : hk::Utf16ToUtf8(m_selected);
    m_jobId = 0;
    m_abort = 0;
    m_failed = false;
    if (!m_jobToFile) {
        const PrintDest* d = FindDest(m_selected);
        PrintJobSettings settings{std::max(m_copies, 1), m_orientation == kPrintLandscape, m_media};
        m_jobId = d ? m_backend->CreateJob(d->name, hk::Utf16ToUtf8(m_jobName), settings) : 0;
        if (!m_jobId)
            return IM_RTN_FALSE;   // the job was refused: nothing started
        m_jobDest = d->name;
    }
    m_pageImage.Reset(MakeBkImage(&m_device));
    if (m_pageImage)
        m_pageDraw.Reset(m_drawMaker(m_pageImage.Get()));
    if (!m_pageImage || !m_pageDraw) {
        m_pageDraw.Reset();
        m_pageImage.Reset();
        m_backend->CancelJob(m_jobDest, m_jobId);
        m_jobId = 0;
        return IM_RTN_FALSE;
    }
    m_pageImage->ImgSetOwner(m_pageDraw.Get());
    m_pdf = std::make_unique<CPdfWriter>();
    m_page = m_device.rect;
    m_inJob = true;
    return IM_RTN_TRUE;
}

void* CPrintMgrM::OnStartPage(MSGP)
{
    MPARMPTR(MSGS_PrintMgrStartPage*, m);
    if (!m_inJob)
        return IM_RTN_NOTHING;
    m_page = m_device.rect;
    // Every page starts as white paper, whatever the page before left.
    if (const IMGBITS* bits = m_pageImage->ImgGetBits()) {
        if (bits->pixels && bits->end > bits->pixels)
            std::fill(bits->pixels, bits->end, kPaperWhite);
    }
    if (m) {
        if (m->device)
            *m->device = m_device;
        if (m->draw)
            *m->draw = m_pageDraw.Get();
    }
    return IM_RTN_NOTHING;
}

void* CPrintMgrM::OnEndPage()
{
    if (!m_inJob || m_failed || m_abort)
        return IM_RTN_NOTHING;
    const IMGBITS* bits = m_pageImage->ImgGetBits();
    const uint32_t w = uint32_t(m_device.rect.right - m_device.rect.left + 1);
    const uint32_t h = uint32_t(m_device.rect.bottom - m_device.rect.top + 1);
    if (!bits || !bits->pixels || bits->width < w || bits->height < h || bits->rowBytes % 4 != 0 ||
        !m_pdf->AddPage(bits->pixels, w, h, bits->rowBytes / 4, m_device.xdpi, m_device.ydpi))
        m_failed = true;
    return IM_RTN_NOTHING;
}

namespace {

// The file name, without ".pdf", of a job printed to a file, as UTF-8.
std::string PrintFileStem(const std::u16string& jobName)
{
    // A drawing's name is its path: only the last part names the file, and
    // without its extension. Either separator ends a folder, so nothing of
    // the name can lead out of the documents folder.
    const size_t slash = jobName.find_last_of(u"/\\");
    std::u16string part = slash == std::u16string::npos ? jobName : jobName.substr(slash + 1);
    // No hidden file, and nothing left of "." or "..".
    part.erase(0, part.find_first_not_of(u'.'));
    if (const size_t dot = part.rfind(u'.'); dot != std::u16string::npos && dot > 0)
        part.resize(dot);
    for (char16_t& c : part) {
        if (c < 0x20 || c == 0x7F)
            c = u'_';
    }
    if (part.empty())
        part = kPrintTextJobName;
    std::string stem = hk::Utf16ToUtf8(part);
    if (stem.size() > kFileStemMax) {
        size_t n = kFileStemMax;
        while (n > 0 && (static_cast<unsigned char>(stem[n]) & 0xC0) == 0x80)
            --n;   // never cut a character
        stem.resize(n);
    }
    return stem;
}

} // namespace

std::string CPrintMgrM::WriteFile(const std::string& pdf) const
{
    // The first free name of "stem.pdf", "stem (2).pdf", …: a file already
    // there is never written over, and the name is taken exclusively so that
    // a file made meanwhile is not either.
    const std::string documents = hk::UserFolder("DOCUMENTS");
    // A new account has no documents folder yet: it is made as a drawing's
    // save makes it, for the user alone, and only when the folder it sits
    // in is there.
    const size_t slash = documents.rfind('/');
    if (!hk::IsFolder(documents) && slash != std::string::npos && slash > 0 &&
        hk::IsFolder(documents.substr(0, slash)))
        hk::MakePrivateFolders(documents);
    const std::string folder = documents + "/";
    const std::string stem = PrintFileStem(m_jobName);
    for (int32_t n = 1; n <= kFileNumberMax; ++n) {
        const std::string path = folder + stem + (n == 1 ? "" : " (" + std::to_string(n) + ")") + ".pdf";
        switch (hk::WriteNewFile(path, pdf.data(), pdf.size())) {
        case hk::NewFileResult::kWritten: return path;
        case hk::NewFileResult::kTaken: break;
        case hk::NewFileResult::kFailed: return {};
        }
    }
    return {};
}

bool CPrintMgrM::DeliverDocument()
{
    std::string pdf;
    if (!m_pdf->Finish(&pdf))
        return false;
    if (!m_jobToFile)
        return m_backend->SendDocument(m_jobDest, m_jobId, hk::Utf16ToUtf8(m_jobName), pdf);
    const std::string path = WriteFile(pdf);
    if (path.empty())
        return false;
    // The user named no file: the command line says which one was written.
    TellUser(kSavedTo + hk::Utf8ToUtf16(path));
    return true;
}

// The print dialog has gone by the time a job ends: what came of it is
// shown as a message on the command line, which shows itself for it.
void CPrintMgrM::TellUser(const std::u16string& text) const
{
    if (IMObject* cmds = pgp ? pgp[hCmdMgr] : nullptr) {
        const MSGS_CmdMgrShowMsg m{text.c_str(), 1};
        cmds->Msg(MSG_CmdMgrShowMsg, const_cast<MSGS_CmdMgrShowMsg*>(&m));
    }
}

void CPrintMgrM::EndJob()
{
    m_pageDraw.Reset();
    m_pageImage.Reset();
    m_pdf.reset();
    m_inJob = false;
    m_jobId = 0;
}

void* CPrintMgrM::OnEndDoc()
{
    if (!m_inJob)
        return IM_RTN_FALSE;
    bool printed = false;
    if (!m_failed && !m_abort)
        printed = DeliverDocument();
    if (!printed && m_jobId)
        m_backend->CancelJob(m_jobDest, m_jobId);
    // A job the user stopped needs no word; any other that printed nothing
    // says so.
    if (!printed && !m_abort)
        TellUser(m_jobToFile ? kNoFileIn + hk::Utf8ToUtf16(hk::UserFolder("DOCUMENTS")) : kNotTaken);
    EndJob();
    return MsgParmBool(printed);
}

void* CPrintMgrM::OnAbort()
{
    m_abort = 1;
    return IM_RTN_NOTHING;
}

void* CPrintMgrM::OnPump()
{
    // Nothing is dispatched here: the job goes on while it is neither aborted
    // nor failed.
    return MsgParmBool(!m_abort && !m_failed);
}

void* CPrintMgrM::OnColorMode(MSGP)
{
    MPARMBOOL(on);
    IMObject* pal = pgp ? pgp[hPaletteMgr] : nullptr;
    if (!pal)
        return IM_RTN_NOTHING;
    if (on) {
        m_savedAllBlack = pal->Msg(MSG_PalSetAllBlack, MsgParmBool(m_allBlack != 0)) != nullptr;
        m_savedWhiteBlack = pal->Msg(MSG_PalSetWhiteBlack, MsgParmBool(m_whiteBlack != 0)) != nullptr;
    } else {
        pal->Msg(MSG_PalSetAllBlack, MsgParmBool(m_savedAllBlack));
        pal->Msg(MSG_PalSetWhiteBlack, MsgParmBool(m_savedWhiteBlack));
    }
    return IM_RTN_NOTHING;
}

void* CPrintMgrM::OnQuickPrint(MSGP)
{
    MPARMPTR(const MSGS_PrintMgrQuickPrint*, m);
    if (!m)
        return IM_RTN_NOTHING;
    m_textFace = Text16(m->face);
    m_textLines = m->linesPerPage;
    OnReset();
    m_orientation = kPrintPortrait;
    OnDefaultPrinter();
    Msg(MSG_PrintRun, m->text);
    return IM_RTN_NOTHING;
}

IPrintMgr* MakePrintMgr()
{
    if (!pgp || pgp[hPrintMgr])
        return nullptr;
    auto* mgr = new CPrintMgrM(std::make_unique<CCupsBackend>(), &MakeDraw);
    pgp[hPrintMgr] = mgr;
    return mgr;
}
