#pragma once
// What every attribute kind shares: the tree node below its owner entity,
// the kind word, the stored record's frame (head, size word, bounded
// reading), listings, the metadata heading and the duplication frame. Each
// kind brings its fields through the hooks below and answers its own
// messages before passing the rest here.

#include <cstdint>

#include <drawkit.h>

#include "attributes/AtrBytes.h"
#include "drawkit/attributes/IAttribute.h"

class CAttribute : public IAttribute {
public:
    CAttribute(IMObject* owner, uint32_t kind);

    void* Msg(MSGDISPATCH) override;

    void* OnEntGetDoc();
    void* OnListText(MSGP);
    void* OnDuplicate(MSGP);
    void* OnEnumObjData(MSGP);
    void* OnReadOld(MSGP);
    void* OnReadRec(MSGP);
    void* OnWriteRec(MSGP);
    void* OnRecSize();

    // The owner entity (the tree parent).
    IMObject* Owner() const { return m_parent; }

protected:
    // Finishes construction once the kind's fields are in place: attributes
    // take part in undo like entities.
    void MadeUndoable();

    // ---- Hooks of the kinds ----
    // MSG_AtrKindName; null for a kind without one.
    virtual const char16_t* KindName() const = 0;
    // MSG_EntTypeName.
    virtual const char16_t* TypeName() const { return u"Attribute"; }
    // Bytes of the present body form (after the record head).
    virtual uint32_t BodySize() const = 0;
    virtual void WriteBody(uint8_t** cursor) const = 0;
    // Reads the present body form from in; false when a field does not fit.
    virtual bool ReadBody(AtrReader& in) = 0;
    // Reads an older record's body; most kinds stored the same fields.
    virtual bool ReadOldBody(AtrReader& in) { return ReadBody(in); }
    // Appends the kind's listing (AppendListing below).
    virtual void ListText(IStr* out) = 0;
    // The metadata heading and the kind's fields.
    virtual const char16_t* HeadingKey() const { return u"attribute"; }
    virtual const char16_t* HeadingValue() const { return KindName(); }
    virtual bool HeadingNamesSelf() const { return true; }
    virtual const char16_t* HeadingDisplay() const { return nullptr; }
    virtual uint32_t HeadingFlags() const { return kHeadingFlagsOwn; }
    virtual void EnumFields(MDPARM* parm, IMObject* mdm) = 0;
    // A new empty attribute of the same kind below owner.
    virtual CAttribute* MakeEmpty(IMObject* owner) const = 0;
    // Takes the data of source (of the same kind) into this copy.
    virtual void CopyFrom(const CAttribute& source) = 0;

    // ---- Helpers for the kinds ----
    // Formats resource text textId with the arguments and appends it to out.
    // The text grows as needed, so long fields are listed whole.
    template <class... Args>
    static void AppendListing(IStr* out, uint32_t textId, const char16_t* types, Args... args)
    {
        const char16_t* format = ListFormat(textId);
        if (!out || !format)
            return;
        ObjRef<IStr> text(MakeStr());
        if (!text)
            return;
        StrFormat(text.Get(), types, format, args...);
        out->StrAppendStr(text.Get());
    }
    static const char16_t* ListFormat(uint32_t textId);
    // Reports one field to the metadata manager.
    static void ReportField(MDPARM* parm, IMObject* mdm, const char16_t* key, void* data, uint32_t type,
                            uint32_t flags, const char16_t* texts = nullptr, const void* table = nullptr,
                            const char16_t* display = nullptr);
    // The entity editor on this attribute (MSG_AtrGetData of the simple
    // kinds); nothing where the editor is not linked in.
    void OpenEntityEditor();
    // Case-blind equality through the services object.
    static bool SameText(const char16_t* a, const char16_t* b);
    // A text of a string, "" for none.
    static const char16_t* TextOf(IStr* s);
    // Sets a string the attribute owns (when it has one) to a text; a
    // null text empties it.
    static void SetText(IStr* s, const char16_t* text);
    // Replaces an owned string by a copy of another (an empty one for
    // none); keeps the old one when no copy can be made.
    static void TakeCopy(IStr** mine, IStr* given);

    // Flags of the simple kinds' headings.
    static constexpr uint32_t kHeadingFlagsOwn = MDF_DELATR;
};
