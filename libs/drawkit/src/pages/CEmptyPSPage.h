#pragma once
// A page of a drawing's property sheet that lists its title and shows
// nothing: its layout makes no control and its activations build nothing.
// The kinds of empty page differ only in their titles.

#include <cstdint>

#include <basekit.h>
#include <panekit.h>

class IDocFile;

class CEmptyPSPage : public IPSPage {
public:
    static constexpr uint32_t kLayout = 908;

    CEmptyPSPage(IDocFile* doc, IPSheetCtl* sheet, const char16_t* title);
    CEmptyPSPage(const CEmptyPSPage&) = delete;
    CEmptyPSPage& operator=(const CEmptyPSPage&) = delete;

    void* Msg(MSGDISPATCH) override;

private:
    void* OnActivate(MSGP);

    [[maybe_unused]] IDocFile* m_doc;   // not held: the document outlives its sheet
    IPSheetCtl* m_sheet;    // not held: the sheet holds the page
    MSGS_PSPageName m_name{};
    uint8_t m_firstActivation = 1;
};
