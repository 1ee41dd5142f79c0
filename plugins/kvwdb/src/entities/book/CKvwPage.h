#pragma once
// The page, record type 72: a box with a title line, a background, an
// optional outline and margin guide, whose children are the objects drawn
// on it. A book shows one of its pages at a time.

#include <cstdint>

#include "entities/box/CKvwBoxEntity.h"
#include "basekit/protocol/ObjKinds.h"

class CKvwPage final : public CKvwBoxEntity {
public:
    CKvwPage(IMObject* doc, IMObject* owner);
    ~CKvwPage() override;

    void* Msg(MSGDISPATCH) override;

    IStr* Title() const { return m_title; }
    bool IsIndexPage() const { return m_indexPage != 0; }
    void SetIndexPage(bool on) { m_indexPage = on ? 1 : 0; }
    void SetOutline(bool on) { m_box.outline = on ? 1 : 0; }
    // Places the page: origin, size and title height, then the data change.
    void Place(const GPOINT2D& origin, const GSIZE2& size, double txHeight);

    static CKvwPage* From(IMObject* obj) { return dynamic_cast<CKvwPage*>(obj); }

private:
    void Layout() override;
    void TransformMore(TMATD* m) override;
    KvwBoxDrag& Drag() override;
    const char16_t* ListTail() override { return m_title ? m_title->StrText() : u""; }

    void* OnDropRcv(MSGP);
    void* OnDblClick(MSGP);
    void* OnHitTest(MSGP);
    void* OnDraw(MSGP);
    void* OnDuplicate(MSGP);
    void* OnEnumData(MSGP);
    void* OnScript(MSGP);
    void* OnReadRec(MSGP);
    void* OnWriteRec(MSGP);
    void* OnRecSize(MSGP);

    IStr* m_title = nullptr;   // owned
    uint8_t m_showMargin = 1;
    uint8_t m_showTitle = 1;
    uint8_t m_indexPage = 0;
    uint32_t m_titleFormat = 1;
    double m_titleBox[4] = {};
};

IMObject* MakeKvwPage(IMObject* doc, IMObject* owner);

// A page for a book at the given place with the given title (null: none),
// made by the document with no owner; the book places it.
IMObject* MakeBookPage(IMObject* doc, const GPOINT2D& origin, const GSIZE2& size, IStr* title);

