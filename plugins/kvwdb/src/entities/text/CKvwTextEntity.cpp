/*
 * Shared base for text entities. It answers type, name and colour messages from the kind record
 * and the entity colour property. A subclass supplies FontIdField and EditedTextField, which font
 * remapping and the edit dialog work through. EditInCopy marks undo, duplicates this text and
 * opens the dialog on the copy's text. Every edit and the dialog's end then run data-changed on
 * that text and redraw it.
 */
#include "entities/text/CKvwTextEntity.h"

#include "base/KvwFontRef.h"
#include "base/KvwText.h"
#include "basekit/protocol/ObjKinds.h"

CKvwTextEntity::CKvwTextEntity(IMObject* doc, const KvwTextKind& kind) : CKvwEntity(doc, nullptr), m_kind(kind)
{
}

void* CKvwTextEntity::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    // The object type joins the entity kind with the record type.
    case MSG_DbOType: return MRTNVAL(OBJKIND_ENTITY | m_kind.type);
    case MSG_EntType: return MRTNVAL(m_kind.type);
    case MSG_EntKindCode: return MRTNVAL(m_kind.menuKind);
    case MSG_EntTypeName: return const_cast<char16_t*>(KvwText(m_kind.nameText));
    case MSG_EntHasColor3: return IM_RTN_TRUE;
    case MSG_EntGetColor: return OnGetTextColor(MPPTR);
    case MSG_EntSetColor: return OnSetTextColor(MPPTR);
    case MSG_EntRightClick: return OnDfltRightClick(MPPTR);
    case MSG_EntRemapToDoc: return OnRemapFont(MPPTR);
    case MSG_DocFontTableMade: KvwTakeCurrentFont(this, FontIdField()); return IM_RTN_NULL;
    case MSG_DlgEnd: return OnDialogEnd(MPPTR);
    case MSG_DlgTextEdited: return OnTextEdited(MPPTR);
    }
    return CKvwEntity::Msg(MSGID, MPPTR);
}

void* CKvwTextEntity::OnGetTextColor(MSGP)
{
    // Only the text selector reads the colour property; other selectors go to the base.
    if (MsgI32(MPPTR) == COLORSEL_TEXT)
        return MRTNVAL(Props()[ENTPROP_COLOR]);
    return CKvwEntity::Msg(MSG_EntGetColor, MPPTR);
}

void* CKvwTextEntity::OnSetTextColor(MSGP)
{
    MPARMPTR(const MSGS_EntSetColor*, m);
    if (m && m->selector == COLORSEL_TEXT) {
        Props()[ENTPROP_COLOR] = m->color;
        return IM_RTN_NULL;
    }
    CKvwEntity::Msg(MSG_EntSetColor, MPPTR);
    return IM_RTN_NULL;
}

// The font entry of the same name in this document, added when it has none.
void* CKvwTextEntity::OnRemapFont(MSGP)
{
    MPARMPTR(IMObject*, source);
    IMObject* doc = Document();
    uint32_t* fontId = FontIdField();
    if (source && doc) {
        // The font is found by its id in the source's index; with no entry, the id stays as it
        // was.
        if (auto* entry = static_cast<IMObject*>(source->Msg(MSG_IndexGet, MsgParm(*fontId))))
            *fontId = MsgU32(doc->Msg(MSG_FontImport, entry));
    }
    return CKvwEntity::Msg(MSG_EntRemapToDoc, MPPTR);
}

void* CKvwTextEntity::OnDialogEnd(MSGP)
{
    // Texts without an edited field leave the dialog's end to the base. The others forget the
    // dialog and treat the end as a last edit.
    if (!EditedTextField())
        return CKvwEntity::Msg(MSG_DlgEnd, MPPTR);
    m_dialog = nullptr;
    return OnTextEdited(MPPTR);
}

// Every change typed in the dialog: measured again and redrawn.
void* CKvwTextEntity::OnTextEdited(MSGP)
{
    IStr** text = EditedTextField();
    if (!text)
        return CKvwEntity::Msg(MSG_DlgTextEdited, MPPTR);
    Msg(MSG_EntDataChanged, text);
    Msg(MSG_EntRedraw, MsgParm(1));
    return IM_RTN_NULL;
}

void CKvwTextEntity::EditInCopy()
{
    if (IMObject* ml = pgp ? pgp[hDbMasterList] : nullptr)
        ml->Msg(MSG_DbMLMarkUndo, nullptr);
    MSGS_EntDuplicate dup{1, nullptr};
    auto* copy = static_cast<CKvwTextEntity*>(static_cast<IEntity*>(Msg(MSG_EntDuplicate, &dup)));
    // A copy that can't be made, or that has no edited text field, opens no dialog.
    if (IStr** text = copy ? copy->EditedTextField() : nullptr)
        copy->m_dialog = MakeDlgTextEdit(*text, copy, MSG_DlgTextEdited);
}
