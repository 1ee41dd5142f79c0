#pragma once
// The "Fill Styles" page of a drawing's property sheet: every fill style of
// the document as a sample in a thumbnail strip. A click makes a style
// current, the right button opens a menu that copies, edits or deletes it,
// and "Add New Fill Style" has the table offer the kinds. The page never
// touches a record: the table (through the document) and the styles do the
// work, and the styles open their own editors.

#include <cstdint>

#include <basekit.h>
#include <panekit.h>

class IDocFile;

class CFStylesPSPage : public IPSPage {
public:
    static constexpr uint32_t kLayout = 905;
    static constexpr uint32_t kAddButtonId = 1400;
    static constexpr uint32_t kThumbsId = 1410;
    static constexpr uint32_t kMenuId = 999;

    CFStylesPSPage(IDocFile* doc, IPSheetCtl* sheet);
    ~CFStylesPSPage() override;
    CFStylesPSPage(const CFStylesPSPage&) = delete;
    CFStylesPSPage& operator=(const CFStylesPSPage&) = delete;

    void* Msg(MSGDISPATCH) override;

private:
    void* OnActivate(MSGP);
    void* OnEnumItem(MSGP);
    void* OnNewMade(MSGP);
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

    IDocFile* m_doc;                  // not held: the document outlives its sheet
    IPSheetCtl* m_sheet;              // not held: the sheet holds the page
    IMObject* m_thumbs = nullptr;     // a child of the page
    ObjRef<IMObject> m_menuStyle;     // the style whose menu is open
    MSGS_PSPageName m_name{};
    uint8_t m_firstActivation = 1;
    uint8_t m_closing = 0;
};
