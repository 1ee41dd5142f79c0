#pragma once
// What the eight fill-style kinds share: the answers every kind gives, the
// framing of the entry record in its three layouts (a record of its own
// from version 40, nested in the fill-style table's record in versions 25
// to 39, and the read-only layout below 25), sizes, duplicating, deleting,
// destruction and the sample captions.
//
// A kind keeps its own record (MSG_FStyleGetRec), which begins with the
// name and holds the index, the flags and the own id; the kind points the
// base at those fields and answers the hooks for its own data: its size,
// reading and writing it at the record's data offset, copying it, and a
// new empty entry of its kind. Everything else of the kind (filling,
// painting, samples) it answers in its own handler before passing the rest
// here.

#include <cstdint>

#include "base/CKvwEntity.h"
#include "base/CommonFields.h"

// Framework texts: the class names of the kinds, the popup's middle row and
// the name of a style made from the popup.
enum : uint32_t {
    FSTYLETEXT_CONTINUE = 467,
    FSTYLETEXT_BRUSH = 470,
    FSTYLETEXT_HATCH = 471,
    FSTYLETEXT_BITMAP = 472,
    FSTYLETEXT_SYMBOL = 473,
    FSTYLETEXT_ACADHATCH = 474,
    FSTYLETEXT_GRADIENT = 475,
    FSTYLETEXT_HOLLOW = 477,
    FSTYLETEXT_SOLID = 478,
    FSTYLETEXT_NEWSTYLE = 479,
};

class CKvwFStyle : public CKvwEntity {
public:
    struct Fields {
        IStr** name;
        uint16_t* index;
        uint16_t* flags;
        uint32_t* ownId;
    };

    CKvwFStyle(IMObject* doc, IMObject* owner, uint32_t kind);
    ~CKvwFStyle() override;
    CKvwFStyle(const CKvwFStyle&) = delete;
    CKvwFStyle& operator=(const CKvwFStyle&) = delete;

    void* Msg(MSGDISPATCH) override;

    uint32_t Kind() const { return m_kind; }
    const char16_t* Name() const;
    uint16_t Index() const { return *m_fields.index; }
    uint16_t Flags() const { return *m_fields.flags; }
    void SetFlags(uint16_t flags) { *m_fields.flags = flags; }
    void SetName(const char16_t* name);

    // A new style by name: the table's next index, registered under it, a
    // new id, told MSG_EntDataChanged.
    void Name(IMObject* table, const char16_t* name, uint16_t flags);

    // Reads the entry record at the cursor, bounded by the record's length
    // word; the cursor is left at the record's end. False for a record that
    // is not a whole entry (the entry is then not registered).
    bool ReadStyle(CBlockReader& in, uint32_t version);
    void WriteStyle(CBlockWriter& out, uint32_t version);
    // The size without the header part; keeps the whole length in the header copy.
    uint32_t StyleSize(uint32_t version);

    // Whether the kind has a record in files of the version: the gradient
    // has none below 25, where its group byte would stop the reader.
    bool HasForm(uint32_t version) const;

    // The longest name the one-byte data offset leaves room for.
    static uint32_t MaxNameUnits(uint32_t version);

protected:
    // The kind's own record fields; set once by the kind's constructor.
    void SetFields(const Fields& fields) { m_fields = fields; }

    virtual void* Record() = 0;
    virtual uint32_t DataSize(uint32_t version) const = 0;
    virtual bool ReadData(CBlockReader& in, uint32_t version) = 0;
    virtual void WriteData(CBlockWriter& out, uint32_t version) const = 0;
    // Copies the kind's fields (not the name, index, flags or id).
    virtual void CopyDataTo(CKvwFStyle* copy) const = 0;
    // A new empty entry of the same kind with the given parent.
    virtual CKvwFStyle* MakeSame(IMObject* doc, IMObject* parent) const = 0;
    // The framework text of the kind's class name.
    virtual uint32_t ClassText() const = 0;
    // The kind a style is written as below version 25, where only hollow,
    // solid, brush, hatch, bitmap and symbol styles exist.
    virtual uint32_t OldKind() const { return m_kind; }
    // The number a style read from a record registers under.
    virtual uint16_t IndexToRegister(uint16_t stored) { return stored; }

    // The sample caption: the name alone (kinds 0 and 1) or the class name,
    // " : " and the name.
    const char16_t* SampleCaption(bool withClass);
    // MSG_FStyleFill of the kinds that paint in device pixels: the box in
    // device pixels, painted through MSG_FStylePaint of this entry.
    void* OnFill(MSGP);
    void* ToDoc(uint32_t msg, void* parm = nullptr) const;

    // A copy's data from the kinds whose TakeFrom (used for new styles made
    // from a template) takes the template's flags too: the copy keeps its own.
    template <class Kind, class Rec>
    static void TakeKeepingFlags(Kind* to, const Rec& from)
    {
        const uint16_t flags = to->Flags();
        to->TakeFrom(from);
        to->SetFlags(flags);
    }

private:
    void* OnDuplicate(MSGP);
    void* OnDataChanged(MSGP);
    uint16_t OldNumber();
    void* OnDelete();
    void* OnSetUsed(MSGP);
    void* OnReadRec(MSGP);
    void* OnWriteRec(MSGP);
    void* OnRecSize(MSGP);

    void Register(uint16_t index);
    IMObject* Table() const;

    uint32_t m_kind;
    KVWITEMHDR m_head{};
    Fields m_fields{};
    IStr* m_caption = nullptr;
};

// The record sub-code of a kind, and the kind of a sub-code (FSTYLE_KINDS
// when it is none).
uint16_t KvwFStyleSub(uint32_t kind);
uint32_t KvwFStyleKindOfSub(uint32_t sub);
