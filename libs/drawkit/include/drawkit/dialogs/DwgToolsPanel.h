#pragma once
// The drawing-tools panel that the "Drawing Tools" dialog and the drawing's
// "Drawing Tools" property page both show: five check boxes for the
// document's drawing aids (Grid 702, Snap 703, Ortho Lock 705, Attach 704,
// Depth 706), five radio buttons for its tracking mode (711 to 715) and a
// data grid (721) of the current grid's fields under "Tag" and "Current
// Grid Settings". The panel reads and writes the document and the grid's
// fields; its owner (the dialog or the page) receives the controls'
// notices, hands them on and decides what else a change does.
//
// The current grid is the one of the time the panel was made and is held
// for the panel's life: the Grids page can delete it from its table while
// its fields are shown here.

#include <cstdint>

#include <panekit.h>

#include "drawkit/core/Export.h"

class IDocFile;

class DRAWKIT_API CDwgToolsPanel {
public:
    // The ids of the panel's controls.
    enum : uint32_t {
        kGridBoxId = 702,
        kFirstTrackId = 711,
        kLastTrackId = 715,
        kFieldGridId = 721,
    };
    // What a value cell's edit did to its field.
    enum class Edit {
        None,      // nothing written
        Pending,   // a choice list opened: the answer comes as a selector notice
        Written,   // the field holds the cell's value
    };

    // Takes the document's current grid and its field list.
    explicit CDwgToolsPanel(IDocFile* doc);
    ~CDwgToolsPanel();
    CDwgToolsPanel(const CDwgToolsPanel&) = delete;
    CDwgToolsPanel& operator=(const CDwgToolsPanel&) = delete;

    // Reads the tracking mode and the five switches from the document, binds
    // the ten buttons among the container's children to them and makes the
    // owner their notify target; a colour 4 when given goes to the buttons.
    void BindButtons(IMObject* container, IMObject* owner, const uint32_t* color4);
    // Builds the field grid among the container's children: the title row,
    // one row per field (its level, expanded), and the values. Colour
    // fields show a colour box when the owner chooses colours itself.
    void BuildGrid(IMObject* container, IMObject* owner, bool colorBoxes);
    // Writes every field's name and formatted value into the grid.
    void FillValues();
    // After a change: the values refilled, the grid redrawn and the
    // document's views redrawn.
    void ShowChange();

    // A button's notice: the switch or the mode goes to the document, and
    // the Grid switch redraws the document. False for another control.
    bool ApplyButton(uint32_t id);
    // A value cell's edit by the field's type: flags toggle, choices open a
    // list (the owner answers it), strings take the text and every other
    // type parses it.
    Edit ApplyCell(uint32_t row, IMObject* owner);
    // A choice list's answer (choice from 1; 0 when it was closed): the
    // chosen text is written into the row's cell and parsed into the field.
    // False when nothing was written.
    bool ApplyChoice(uint32_t row, int32_t choice);

    const MDMFIELD* FieldOfRow(uint32_t row) const;
    IDataGridCtl* Grid() const { return m_grid; }
    IMObject* CurGrid() const { return m_curGrid.Get(); }
    IDocFile* Doc() const { return m_doc; }
    IStr* Scratch() const { return m_work.Get(); }
    uint32_t TrackMode() const { return uint32_t(m_trackMode); }

private:
    const char16_t* Formatted(const MDMFIELD& f);
    void ParseInto(const MDMFIELD& f, const char16_t* text);

    IDocFile* m_doc;                   // not held: the owner ends with its document
    IDataGridCtl* m_grid = nullptr;    // a child of the container
    int32_t m_trackMode = 0;           // bound to the radio buttons
    int32_t m_flags[5] = {};           // bound to the check boxes: grid, snap, ortho lock, attach, depth
    ObjRef<IMObject> m_curGrid;
    ObjRef<IArray> m_fields;           // MDMFIELD elements
    ObjRef<IStr> m_work;
};
