#pragma once
// One entry of the font table: the name of a font file that text objects
// draw with, its number, flags and kind, and the drawing font loaded for
// the name on first use. Below version 40 its record lies inside the font
// table's record; from 40 it is a record of its own after the table.

#include <cstdint>

#include "base/CKvwEntity.h"
#include "base/CommonFields.h"

constexpr uint16_t kKvwFontEntrySub = 130;

class CKvwFont : public CKvwEntity {
public:
    // An empty entry (kind 1, flags 0, no number) that a record fills.
    CKvwFont(IMObject* doc, IMObject* table);
    ~CKvwFont() override;
    CKvwFont(const CKvwFont&) = delete;
    CKvwFont& operator=(const CKvwFont&) = delete;

    void* Msg(MSGDISPATCH) override;

    // A new entry of the table by name: the next number, registered under
    // it, a new id; its kind follows from the name.
    static CKvwFont* MakeNamed(IMObject* doc, IMObject* table, const char16_t* name, uint32_t flags);

    FONTENTRYREC& Rec() { return m_rec; }

    // Reads the entry record at the cursor; below version 40 the cursor is
    // left at the record's end. False for a record that does not hold a
    // whole entry.
    bool ReadEntry(CBlockReader& in, uint32_t version);
    void WriteEntry(CBlockWriter& out, uint32_t version);
    // The record's size without its header part; keeps the whole length.
    uint32_t EntrySize(uint32_t version);

private:
    void* OnDelete();
    void* OnSetUsed(MSGP);
    void* OnGetGFont();
    void* OnDataChanged(MSGP);
    void* OnReadRec(MSGP);
    void* OnWriteRec(MSGP);
    void* OnRecSize(MSGP);

    bool ReadOldest(CBlockReader& in);
    bool ReadV23(CBlockReader& in, uint32_t version);
    void WriteV23(CBlockWriter& out);
    void Register();
    void DropFont();
    IMObject* Table() const;

    KVWITEMHDR m_head{0, 0, kKvwFontEntrySub};
    FONTENTRYREC m_rec{};
};
