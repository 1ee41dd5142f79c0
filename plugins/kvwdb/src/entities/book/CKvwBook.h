#pragma once
// The book, record type 73: a box that holds pages and shows one of them,
// the current page, at its page origin under its title. Object commands
// turn, add and find pages, build an index page and print the current page
// or every page; objects dropped into the page area join the current page.

#include <cstdint>
#include <string>

#include "entities/box/CKvwBoxEntity.h"
#include "basekit/protocol/ObjKinds.h"

class CKvwPage;

class CKvwBook final : public CKvwBoxEntity {
public:
    CKvwBook(IMObject* doc, IMObject* owner);
    ~CKvwBook() override;

    void* Msg(MSGDISPATCH) override;

    // The page whose ordinal is the current page number, or null; counts
    // the pages and lowers the current number to the count.
    CKvwPage* FindCurPage();
    // Makes `page` current when it is one of the book's pages.
    void SetCurPage(IMObject* page);
    uint32_t CurPageNumber() const { return m_curPage; }
    uint32_t PageCount() const { return m_pageCount; }
    IStr* Title() const { return m_title; }

private:
    KvwBoxDrag& Drag() override;
    void Layout() override;
    void TransformMore(TMATD* m) override;
    const char16_t* ListTail() override { return m_title ? m_title->StrText() : u""; }

    void* OnDropRcv(MSGP);
    void* OnHitTest(MSGP);
    void* OnDraw(MSGP);
    void* OnDuplicate(MSGP);
    void* OnEnumData(MSGP);
    void* OnScript(MSGP);
    void* OnTagValue(MSGP);
    void* OnPrintSelectPage(MSGP);
    void* OnPrintMorePages();
    void* OnReadRec(MSGP);
    void* OnWriteRec(MSGP);
    void* OnRecSize(MSGP);

    bool FindNamedPage(const char16_t* title);
    bool AddPage(const char16_t* title);
    void MakeIndexPage();
    void ShowPage(CKvwPage* page, IMObject* gp);
    void MarkUndo();

    GPOINT2D m_pageOrigin{0.0, 0.0};
    GSIZE2 m_pageSize{2.0, 1.0};
    IStr* m_title = nullptr;        // owned
    uint8_t m_showTitle = 1;
    uint8_t m_showMargin = 1;
    uint8_t m_printBkgnd = 0;
    double m_lineSpacing = 1.4;
    uint32_t m_titleFormat = 1;
    uint32_t m_curPage = 0;
    uint32_t m_pageCount = 0;
    MSGS_FStyleFillRec m_pageFill{};
    double m_titleBox[4] = {};
    uint8_t m_printAll = 0;
    uint8_t m_printing = 0;
    IStr* m_scratch = nullptr;      // owned
    IStr* m_pageTitleRef = nullptr; // the current page's title or the scratch title
    IMObject* m_printed = nullptr;  // not counted
    IMObject* m_lastPrinted = nullptr;
    std::u16string m_tag;           // the last "page_number" answer
};

IMObject* MakeKvwBook(IMObject* doc, IMObject* owner);
