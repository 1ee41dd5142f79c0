#pragma once
// A chooser that lists a table's entries by name in a one-column data grid
// under a shaded header cell: the entry the caller named is marked, a click
// on a name is the choice, answered with the id the table finds first by
// that name. What differs between the tables (layout, header, the messages
// that enumerate, find and answer) is its kind; entries are table objects
// unless a derived class reads another form.

#include "dialogs/CDlgSelect.h"

struct GridSelectKind {
    uint32_t layout;          // framework layout text
    const char16_t* header;   // the shaded cell above the names
    uint32_t enumMsg;         // to the document, the dialog as callback
    uint32_t itemMsg;         // one entry, to the callback
    uint32_t findMsg;         // to the document: name -> id, 0 when none
    uint32_t resultMsg;       // to the asker: MSGS_SelResult*
};

class CDlgGridSelect : public CDlgSelect {
public:
    CDlgGridSelect(const GridSelectKind& kind, IDocFile* doc, IMObject* asker, uint32_t curId, void* data);

    const GridSelectKind& Kind() const { return m_kind; }

protected:
    // The grid of every name list and its one column's width.
    static constexpr uint32_t kGridId = 600;
    static constexpr int32_t kColumnWidth = 293;

    // One entry as the enumeration hands it: a table object by default.
    virtual void OnEntry(void* entry);
    // Answers the name clicked.
    virtual void Choose(const char16_t* name);

    // Appends one entry's row: marked or not, clickable, at its indent.
    void AddRow(const char16_t* name, bool marked, int32_t level);

private:
    void Fill() override;
    void BeforeEnd() override;
    void* OnOther(MSGDISPATCH) override;
    void* OnCellChanged(MSGP);
    IDataGridCtl* Grid() const;

    const GridSelectKind& m_kind;
    uint32_t m_rows = 0;
};
