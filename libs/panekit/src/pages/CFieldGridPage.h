#pragma once
// The field-grid page: a property page whose data grid (id 600) lists the
// fields one object describes to the metadata manager, a "Tag" and a
// "Value" column under a shaded header row, and writes what the user
// changes straight into the field at its reported address. Flags toggle on
// a click, choices open a selection popup, path strings take the typed
// text and every other type goes through the metadata formatter's parser.
// The pages of the session, the style manager, the mail account and the
// installation are this page with a title, an object and a layout of their
// own; the few that differ derive from it.

#include <cstdint>
#include <string>

#include <basekit.h>

#include "panekit/controls/IDataGrid.h"
#include "panekit/controls/IPSheetCtl.h"

class IDocFile;

class CFieldGridPage : public IPSPage {
public:
    // What sets one field-grid page apart from another.
    struct Setup {
        const char16_t* title;
        IMObject* object;      // the object whose fields are shown; may be null
        uint32_t layout;       // the resource text that builds the page's controls
        bool refillAlways;     // emptied and filled on every activation, groups expanded as reported
        bool expandRows = false; // every row shows the rows below it
    };

    // The header row and the two columns.
    static constexpr int32_t kTagWidth = 120;
    static constexpr int32_t kValueWidth = 300;
    // The grid's background, as a palette colour index.
    static constexpr uint32_t kGridColor = 61;

    CFieldGridPage(IDocFile* doc, IPSheetCtl* sheet, const Setup& setup);
    ~CFieldGridPage() override;

    void* Msg(MSGDISPATCH) override;

    void* OnGetTitle();
    void* OnActivate(MSGP);
    void* OnCellChanged(MSGP);
    void* OnSelectorNotify(MSGP);

    // The described field that a grid row shows, or null for the header and
    // rows past the list.
    const MDMFIELD* FieldOfRow(uint32_t row);

protected:
    // Puts the field's current value into its value cell.
    virtual void ShowValue(uint32_t row, const MDMFIELD& f);
    // Writes the value cell's text into the field; false when nothing was
    // written.
    virtual bool ApplyText(uint32_t row, const MDMFIELD& f);

    // Fills the grid from the field list with the fields' current values.
    void FillGrid();
    IDataGridCtl* Grid() const { return m_grid; }
    IStr* Scratch() const { return m_scratch.Get(); }
    // The formatter's text of a field's value.
    const char16_t* Formatted(const MDMFIELD& f);
    void TellObject(void* field);

    // Types the page treats apart from the formatter's text form.
    enum : uint32_t {
        kTypeId = 2,
        kTypeText = 3,
        kTypeFlag = 10,
        kTypeChoice = 19,
        kTypePath = 50,
        kTypePath2 = 51,
        kTypeArgText = 55,
        kTypePoints2 = 205,
        kTypePoints3 = 206,
        kTypeFirstReadOnly = 200,
    };
    // Descriptor flags: the alternate text colour, and a row that starts
    // expanded.
    static constexpr uint32_t kFlagAltColor = 0x1;
    static constexpr uint32_t kFlagExpanded = 0x10;

private:
    void BuildControls();
    void OpenChoice(uint32_t row, const MDMFIELD& f);
    void SetRowTag(uint32_t row, const MDMFIELD& f, uint32_t* keyless);

    [[maybe_unused]] IDocFile* m_doc; // kept for the page's owner, not used here
    IPSheetCtl* m_sheet;              // the sheet owns the page, not the other way round
    std::u16string m_title;
    MSGS_PSPageName m_name{};
    IDataGridCtl* m_grid = nullptr;   // a child of the page: the tree holds it
    ObjRef<IArray> m_fields;          // MDMFIELD elements
    ObjRef<IStr> m_scratch;
    ObjRef<IMObject> m_object;
    uint32_t m_layout;
    bool m_refillAlways;
    bool m_expandRows;
    uint8_t m_fillPending = 1;
};
