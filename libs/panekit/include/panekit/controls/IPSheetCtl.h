#pragma once
// The property sheet (message class 0x52): a list of page titles on the
// left, a divider bar beside it and the one current page to the right. The
// pages are controls of their own, made with the sheet as parent; each keeps
// one name record for its whole life and hands its address to the sheet,
// which lists it, owns the page from then on and shows one page at a time.

#include <cstdint>

#include <basekit.h>

#include "basekit/protocol/PSheetMsgs.h"
#include "panekit/controls/CControl.h"
#include "panekit/core/Export.h"

class IDraw;
class IPSPage;

constexpr uint32_t MSGC_PSHEET = 0x5200;

constexpr uint32_t DBOTYPE_PSHEET = 0x30023;
// The object kind of a property page.
constexpr uint32_t DBOTYPE_PSPAGE = 0x30024;

// The side flags of the sheet's option word; stored only, the list is
// always on the left.
enum : uint32_t {
    PSHEET_LEFT = 1,
    PSHEET_TOP = 2,
};

// The record each page keeps for its whole life; the list item of a page
// holds the title as its text and this record's address as its data.
struct MSGS_PSPageName {
    IPSPage* page;
    uint32_t subEntry;     // nonzero lists the page one level in
    const char16_t* title; // also the key by which an owner remembers the page
    uint32_t word;         // kept for the page
};

struct MSGS_PSSetPageTooltip {
    MSGS_PSPageName* page;
    IStr* text;            // the list takes the reference
};

struct MSGS_PSPageClick {
    MSGS_PSPageName* page;
    uint32_t code;         // MC_RUP, MC_LDBLCLK or MC_RDBLCLK
};

// The view of a page: every page class derives from it.
class PANEKIT_API IPSPage : public CControl {
public:
    IPSPage(IMObject* parent, uint32_t id) : CControl(parent, id) {}

    MSGS_PSPageName* PSPageGetTitle() { return static_cast<MSGS_PSPageName*>(Msg(MSG_PSPageGetTitle, nullptr)); }
    void PSPageActivate(IDraw* draw) { Msg(MSG_PSPageActivate, draw); }
    void PSPageDeactivate() { Msg(MSG_PSPageDeactivate, nullptr); }
};

class PANEKIT_API IPSheetCtl : public CControl {
public:
    IPSheetCtl(IMObject* parent, uint32_t id) : CControl(parent, id) {}

    void PSAddPage(MSGS_PSPageName* page) { Msg(MSG_PSAddPage, page); }
    void PSShowFirstPage() { Msg(MSG_PSShowFirstPage, nullptr); }
    bool PSSelectPage(MSGS_PSPageName* page) { return MsgBool(Msg(MSG_PSSelectPage, page)); }
    int32_t PSGetListWidth() { return MsgI32(Msg(MSG_PSGetListWidth, nullptr)); }
    void PSSetListWidth(int32_t width) { Msg(MSG_PSSetListWidth, MsgResult(width)); }
    void PSRemovePage(MSGS_PSPageName* page) { Msg(MSG_PSRemovePage, page); }
    MSGS_PSPageName* PSGetPage(int32_t* cursor)
    {
        return static_cast<MSGS_PSPageName*>(Msg(MSG_PSGetPage, cursor));
    }
    void PSSetPageTooltip(MSGS_PSPageName* page, IStr* text)
    {
        MSGS_PSSetPageTooltip m{page, text};
        Msg(MSG_PSSetPageTooltip, &m);
    }
};

// Makes a sheet as the last child of the parent (which owns it), with its
// page list and divider; its drawing is held until the first page is shown.
// Null without a parent or a location.
PANEKIT_API IPSheetCtl* MakePropSheetCtl(IMObject* parent, uint32_t id, const CTRLLOC* loc, uint32_t listWidth,
                                         uint32_t sideFlags);
