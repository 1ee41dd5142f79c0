#pragma once
// The paragraph text, record type 70: a framed box with a paragraph of text
// laid out inside its margins, an optional check box at the start of the
// first line and an optional drop shadow; with autosize on the box height
// follows the text. It is edited in place on the canvas.

#include <cstdint>

#include "entities/box/CKvwBoxEntity.h"
#include "basekit/protocol/ObjKinds.h"

class CKvwPText final : public CKvwBoxEntity {
public:
    CKvwPText(IMObject* doc, IMObject* owner);
    ~CKvwPText() override;

    void* Msg(MSGDISPATCH) override;

    IStr* Text() const { return m_text; }
    bool Checked() const { return m_checked != 0; }
    bool Autosize() const { return m_autosize != 0; }

    // Sets what a maker gives a new text: place, size, height and text.
    void Set(const GPOINT2D& origin, const GSIZE2& size, double txHeight, const char16_t* text);
    void SetLine(bool outline, bool checkBox, uint32_t justify);

    static CKvwPText* From(IMObject* obj) { return dynamic_cast<CKvwPText*>(obj); }

private:
    void Layout() override;
    KvwBoxDrag& Drag() override;
    void OnHandle(uint32_t code) override;
    const char16_t* ListTail() override { return m_text ? m_text->StrText() : u""; }

    bool InCheckBox() const;
    void* OnDblClick(MSGP);
    void* OnLeftClick(MSGP);
    void* OnDraw(MSGP);
    void* OnDuplicate(MSGP);
    void* OnEnumData(MSGP);
    void* OnScript(MSGP);
    void* OnSnap(MSGP);
    void* OnReadRec(MSGP);
    void* OnWriteRec(MSGP);
    void* OnRecSize(MSGP);
    void* OnCmdSetColor(MSGP);

    IStr* m_text = nullptr;   // owned
    uint8_t m_autosize = 1;
    uint8_t m_hasCheck = 0;
    uint8_t m_checked = 0;
    uint8_t m_shadow = 0;
    MDMTEXTSTYLE m_style{};
    double m_area[4] = {};    // left, top, right, bottom
    double m_check[4] = {};
};

IMObject* MakeKvwPText(IMObject* doc, IMObject* owner);

// A paragraph text for the document's drop and paste at `origin`, with a
// double click that opens `url` when one is given. Null without a text:
// an empty text box is never kept.
IMObject* MakePTextFromText(IMObject* doc, const GPOINT2D& origin, IStr* url, IStr* text);

// One line of a book's index page in `page`: the page title, no check box
// and no outline, no fill, and a double click that shows that page.
CKvwPText* KvwMakeIndexLine(IMObject* doc, IMObject* page, const GPOINT2D& origin, const GSIZE2& size,
    double txHeight, uint32_t justify, IStr* title);
