#pragma once
// What the property sheet (message class 0x52), its pages and the sections
// of a splitter page answer. Declared here only; the sheet, the pages and
// their records are in panekit/controls.
//
// Id 21037 means one thing to a text editor (MSG_PSCloneSection) and another
// to a splitter page (MSG_PSNextSection): each is sent to its one kind only.

#include <cstdint>

// The sheet and every page.
enum : uint32_t {
    MSG_PSAddPage = 20993,         // MSGS_PSPageName*
    MSG_PSShowFirstPage = 20994,
    MSG_PSSelectPage = 20995,      // MSGS_PSPageName* or 0 -> 1, 0 for 0
    MSG_PSGetStartName = 20996,    // the sheet's id, to the asker -> wide title or 0
    MSG_PSGetStartPage = 20997,    // the sheet's id, to the asker -> MSGS_PSPageName* or 0
    MSG_PSPageShown = 20998,       // wide title, to the asker
    MSG_PSGetListWidth = 20999,    // -> i32
    MSG_PSSetListWidth = 21000,    // i32
    MSG_PSRemovePage = 21001,      // MSGS_PSPageName*; also told to the page itself
    MSG_PSPageChanged = 21002,     // MSGS_PSPageName*, to the sheet's notify target
    MSG_PSGetPage = 21003,         // i32* cursor -> MSGS_PSPageName* or 0
    MSG_PSPageGetTitle = 21012,    // to a page -> its MSGS_PSPageName*
    MSG_PSPageActivate = 21013,    // to a page: IDraw* of the sheet
    MSG_PSPageDeactivate = 21014,  // to a page
    MSG_PSPageClick = 21018,       // MSGS_PSPageClick*, to the sheet's notify target
    MSG_PSSetPageTooltip = 21024,  // MSGS_PSSetPageTooltip*
};

// The splitter page.
enum : uint32_t {
    MSG_PSPageShowSelf = 21015,   // asks the sheet to show this page
    MSG_PSPageSetPath = 21019,    // wide path, macros expanded
    MSG_PSPageSave = 21020,
    MSG_PSPageSaveLnx = 21021,
    MSG_PSPageSaveAs = 21022,
    MSG_PSPagePrint = 21023,
    MSG_PSNextSection = 21037,    // int32_t* cursor -> the editor of section *cursor (from 0), or 0 at the end
};

// Section messages between a text editor and the splitter page that holds it.
enum : uint32_t {
    MSG_PSSetSection = 21032,        // to an editor: i32 section number
    MSG_PSSplitSection = 21033,      // to the page: section number -> the new editor or 0
    MSG_PSMaximizeSection = 21034,   // to the page: section number
    MSG_PSShareEvenly = 21035,       // to the page: section number (not used)
    MSG_PSCloseSection = 21036,      // to the page: section number
    MSG_PSCloneSection = 21037,      // to an editor: -> a new editor on the same buffer
    MSG_PSSectionMinHeight = 21038,  // to an editor: -> the smallest useful height
};
