#pragma once
// The object editor: every field one drawing object (or one attribute)
// reports, as "Tag" and "Value" rows of a data grid, each change written at
// once into the object through the field's address. It knows no object
// kinds, only field types: flags toggle on a click, enumerations and an
// attribute's deletion are chosen in a popup, colours and table entries in
// the document's choosers, everything else is typed. The edited object's
// document closing, or the object being erased, ends it; an edited copy
// taking the object's place (same document, same id) moves it onto the
// copy and rebuilds the rows when the command ends.

#include <cstdint>
#include <memory>

#include <panekit.h>

#include "dialogs/ChildDlgLink.h"

class CDlgEntEdit : public IDialog {
public:
    static constexpr uint32_t kLayoutFull = 116;
    static constexpr uint32_t kLayoutQuick = 117;
    static constexpr uint32_t kTitleText = 466;
    static constexpr uint32_t kGridId = 600;

    struct Options {
        uint8_t quick;        // the object's short field list first
        uint8_t atrOnly;      // only the fields of its attributes
    };

    CDlgEntEdit(IMObject* object, IMObject* asker, Options options);
    ~CDlgEntEdit() override;

    void* Msg(MSGDISPATCH) override;

    // Makes the owner and its dialog from the layout text; null, and nothing
    // left behind, when the text makes no dialog.
    static IDialog* Make(const char16_t* layout, IMObject* object, IMObject* asker, Options options);

private:
    // What travels with a chooser and comes back in its answer.
    struct ChooserRec {
        uint32_t field;       // index in the field list
        uint32_t column;
        uint32_t row;
    };

    void* OnInit(MSGP);
    void* OnEnd(MSGP);
    void* OnCellChanged(MSGP);
    void* OnCellClick(MSGP);
    void* OnSelectorNotify(MSGP);
    void* OnTableChosen(MSGP);
    void* OnColorChosen(MSGP);
    void* OnDocClosed(MSGP);
    void* OnErased(MSGP);
    void* OnReplaced(MSGP);
    void* OnCmdEnded();

    void CollectFields();
    const MDMFIELD* Field(uint32_t index) const;
    void FillRow(uint32_t row, const MDMFIELD& f, uint32_t* unnamed);
    void ShowValue(uint32_t row, const MDMFIELD& f);
    const char16_t* Typed(const MDMFIELD& f);
    const char16_t* EntryName(uint32_t id);
    void ApplyText(uint32_t row, const MDMFIELD& f);
    void ApplyTableName(uint32_t row, const MDMFIELD& f);
    void OpenPopup(uint32_t row, const MDMFIELD& f, const char16_t* list, const char16_t* shown);
    void Changed(void* field);
    void RedrawGrid();
    void EndDialog();
    // Tells an open chooser to forget this editor and drops its record.
    void DetachChooser();
    // The record of an answer that belongs to the open chooser, or null.
    const ChooserRec* Answered(void* data) const;

    ChildDlgLink m_chooser;
    IMObject* m_dialog = nullptr;        // the window owns it
    IDataGridCtl* m_grid = nullptr;      // a child of the dialog
    ObjRef<IMObject> m_object;
    IMObject* m_asker;                   // not counted; may be null
    ObjRef<IArray> m_fields;             // of MDMFIELD
    ObjRef<IStr> m_work;
    IMObject* m_doc = nullptr;           // not counted: its closing ends the editor
    uint32_t m_id = 0;
    Options m_options;
    uint8_t m_refresh = 0;
    std::unique_ptr<ChooserRec> m_rec;   // of the open chooser
    // What the open chooser hands back with its answer: a number never given
    // before, since a new record can take a late answer's freed address.
    uintptr_t m_ticket = 0;
};
