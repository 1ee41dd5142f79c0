#pragma once
// The base of the objects that show a text in a font of the document's
// fonts table: the single-line text, the text field item, the multi-line
// text and the dimensions. It gives the answers they share: the kind's
// record type, object menu and type name; the text colour, which is the
// property block's colour; the font id, which follows the object into
// another document by its entry's name and takes the current font when the
// fonts table is made after the id was read; and for a kind edited in the
// text-edit dialog, the dialog's end and every change typed in it. Each kind
// answers its own ids first and passes the rest here.

#include <cstdint>

#include <drawkit.h>

#include "base/CKvwEntity.h"

// What names a kind: its record type (its object kind is the drawing-object
// class plus the type), the object menu its commands come from and the
// plug-in text of its type name.
struct KvwTextKind {
    uint32_t type;
    uint32_t menuKind;
    uint32_t nameText;
};

class KV_EXPORT CKvwTextEntity : public CKvwEntity {
public:
    void* Msg(MSGDISPATCH) override;

    IMObject* EditDialog() const { return m_dialog; }

protected:
    CKvwTextEntity(IMObject* doc, const KvwTextKind& kind);

    // The kind's font id field, kept where the kind reports it to the
    // metadata manager.
    virtual uint32_t* FontIdField() = 0;
    // The field of the string the text-edit dialog edits, for a kind edited
    // in it; null for the others, which leave the dialog's messages to the
    // base.
    virtual IStr** EditedTextField() { return nullptr; }

    // "EDITTEXT;": a copy that takes this object's place in a new undo step,
    // so that one undo takes the whole edit back, is opened in the dialog.
    void EditInCopy();

    IMObject* m_dialog = nullptr;   // the text-edit dialog open on the text, not counted

private:
    void* OnGetTextColor(MSGP);
    void* OnSetTextColor(MSGP);
    void* OnRemapFont(MSGP);
    void* OnDialogEnd(MSGP);
    void* OnTextEdited(MSGP);

    KvwTextKind m_kind;
};
