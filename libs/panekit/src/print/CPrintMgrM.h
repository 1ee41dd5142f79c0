#pragma once
// The print manager (slot 15): see panekit/print/IPrintMgr.h.
//
// It knows the destinations of the print backend and the chosen one, keeps
// the options the print dialog shows and runs jobs: each page is drawn into
// a page image at the destination's resolution, and the finished pages are
// gathered into one PDF document that the backend prints. With no
// destination at all the one entry it offers saves the document as a PDF
// file in the user's documents folder instead, named after the drawing with
// a number added when that name is taken, and the command line names it.
//
// A job never dispatches the program's messages, so the user cannot close
// or change what is being printed while its job runs; MSG_PrintMgrPump only
// answers whether the job may go on.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <basekit.h>

#include "panekit/images/IBkImage.h"
#include "panekit/print/IPrintMgr.h"
#include "panekit/render/IDraw.h"
#include "print/CPdfWriter.h"
#include "print/PrintBackend.h"

// Text from the print backend, bounded to CPrintMgrM::kTextMax characters
// and decoded from UTF-8 (bad sequences become replacement characters).
std::u16string BackendText(const std::string& s);

class CPrintMgrM : public IPrintMgr {
public:
    // Makes the page renderer of a page image (MakeDraw unless a test puts
    // its own in); one reference for the caller.
    using DrawMaker = IDraw* (*)(IImage* image);

    CPrintMgrM(std::unique_ptr<PrintBackend> backend, DrawMaker drawMaker);
    ~CPrintMgrM() override;

    void* Msg(MSGDISPATCH) override;

    // The longest text taken from the print backend, in characters.
    static constexpr size_t kTextMax = 255;
    // The entry that prints to a PDF file when there is no destination.
    static constexpr char16_t kFileEntry[] = u"PDF file";
    // The resolution of a destination that names none.
    static constexpr int32_t kDefaultDpi = 300;
    // A page wider than this many device pixels is drawn at half resolution.
    static constexpr int32_t kMaxPageWidth = 7000;

private:
    void* OnReset();
    void* OnBindDialog(MSGP);
    void* OnStartDoc(MSGP);
    void* OnStartPage(MSGP);
    void* OnEndPage();
    void* OnEndDoc();
    void* OnAbort();
    void* OnPump();
    void* OnPrintRun(MSGP);
    void* OnColorMode(MSGP);
    void* OnDefaultPrinter();
    void* OnQuickPrint(MSGP);
    void* OnTreeSelChanged(MSGP);
    void* OnEditEnter(MSGP);
    void* OnBtnNotify(MSGP);
    void* OnSelectorNotify(MSGP);
    void ShowPaperChoice(IMObject* button);

    // Printers.
    void ReadDestinations();
    void EnsurePrinters();
    const PrintDest* FindDest(const std::u16string& name) const;
    bool PrintsToFile() const;
    void LoadSettings();
    void PrinterStatus();
    void FillPrinterList();
    void Refresh();
    void ChoosePrinter(const std::u16string& name);

    // Jobs.
    bool MakeDevice();
    void EndJob();
    bool DeliverDocument();
    // Writes the document under the first free name; its path, or "" when
    // it could not be written.
    std::string WriteFile(const std::string& pdf) const;
    void TellUser(const std::u16string& text) const;
    void PrintText(const char16_t* text);
    bool PrintTextPage(const char16_t* text, size_t length, size_t* pos);

    std::unique_ptr<PrintBackend> m_backend;
    DrawMaker m_drawMaker;

    // The bound dialog and its controls, none owned.
    IMObject* m_dialog = nullptr;
    IMObject* m_image = nullptr;
    IMObject* m_labelStatus = nullptr;
    IMObject* m_labelType = nullptr;
    IMObject* m_labelWhere = nullptr;
    IMObject* m_labelComment = nullptr;
    IMObject* m_printers = nullptr;
    IMObject* m_copiesField = nullptr;

    // The options the dialog's buttons write.
    int32_t m_orientation = kPrintPortrait;
    int32_t m_copies = 1;
    int32_t m_allBlack = 0;
    int32_t m_whiteBlack = 0;
    int32_t m_background = 0;
    int32_t m_grid = 0;

    // The destinations and the texts shown of the selected one.
    bool m_printersRead = false;
    std::vector<PrintDest> m_dests;
    std::u16string m_selected;
    std::u16string m_default;
    std::u16string m_status;
    std::u16string m_where;
    std::u16string m_comment;
    std::u16string m_type;

    // The selected destination's settings, once loaded.
    bool m_settingsHeld = false;
    PrintCaps m_caps;
    std::string m_media;   // the chosen paper; empty: the destination's default
    std::u16string m_paperList;   // the paper popup's choices while it is open

    // The job.
    bool m_inJob = false;
    bool m_failed = false;
    int32_t m_abort = 0;
    int32_t m_jobId = 0;
    bool m_jobToFile = false;
    std::string m_jobDest;
    std::u16string m_jobName;
    DEVICE m_device{};
    RECT m_page{};
    bool m_savedAllBlack = false;
    bool m_savedWhiteBlack = false;
    ObjRef<IBkImage> m_pageImage;
    ObjRef<IDraw> m_pageDraw;
    std::unique_ptr<CPdfWriter> m_pdf;

    // The plain-text printer's settings from the latest quick print.
    std::u16string m_textFace;
    int32_t m_textLines = 0;
};
