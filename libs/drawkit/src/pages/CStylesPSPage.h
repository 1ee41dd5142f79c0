#pragma once
// What the style pages of a drawing's property sheet share: every style of
// one of the document's style tables as a sample in a thumbnail strip. A
// click makes a style current, the right button opens a menu that copies,
// edits or deletes it, and the add button has the table offer the kinds.
// The page never touches a record: the table (through the document) and
// the styles do the work, and the styles open their own editors. The
// derived page names its table's messages and answers its enumeration and
// its new-style notice.

#include <cstdint>

#include <basekit.h>
#include <panekit.h>

class IDocFile;

// The page's layout and controls and the table's messages it sends.
struct StylePageDesc {
    const char16_t* title;
    uint32_t layout;
    uint32_t addButtonId;
    uint32_t thumbsId;
    uint32_t enumMsg;      // parameter the page, which hears each style
    uint32_t getCur;       // -> the current style
    uint32_t setCur;       // a style id
    uint32_t getSolidId;   // -> the id of "Solid"
    uint32_t deleteMsg;    // to a style
    uint32_t deleteDone;   // its answer when the style is gone
};

class CStylesPSPage : public IPSPage {
public:
    static constexpr uint32_t kMenuId = 999;

    ~CStylesPSPage() override;
    CStylesPSPage(const CStylesPSPage&) = delete;
    CStylesPSPage& operator=(const CStylesPSPage&) = delete;

    void* Msg(MSGDISPATCH) override;

protected:
    CStylesPSPage(IDocFile* doc, IPSheetCtl* sheet, const StylePageDesc& desc);

    // One style of the table's enumeration.
    void* OnEnumItem(MSGP);
    // The style the table made from the kind list (null: none).
    void* OnNewMade(MSGP);

private:
    // Has the table offer its kinds at the packet; it answers the page
    // with the new style.
    virtual void AskNewKind(IDocFile* doc, MOUSEPKT* pkt) = 0;
    // Sets the strip up on the first showing, before it is filled.
    virtual void PrepareThumbs(IMObject* thumbs) { (void)thumbs; }

    void* OnActivate(MSGP);
    void* OnButton(MSGP);
    void* OnPicked(MSGP);
    void* OnChanged();
    void* OnItemMenu(MSGP);
    void* OnMenuChoice(MSGP);

    // Rebuilds the strip in the table's order and selects the style given.
    void Refresh(IMObject* selection);
    void CopyStyle(IMObject* style);
    // The style that stays selected after a delete was asked.
    IMObject* DeleteStyle(IMObject* style);
    uint32_t StyleId(IMObject* style);

    IDocFile* m_doc;                // not held: the document outlives its sheet
    IPSheetCtl* m_sheet;            // not held: the sheet holds the page
    const StylePageDesc& m_desc;    // the derived page's, static
    IMObject* m_thumbs = nullptr;   // a child of the page
    ObjRef<IMObject> m_menuStyle;   // the style whose menu is open
    MSGS_PSPageName m_name{};
    uint8_t m_firstActivation = 1;
    uint8_t m_closing = 0;
};
