#pragma once
// The base of the entries of the layer, grid and line-style tables: a table
// item of record type 0 with a name, made as the last child of its table.
// It answers what every entry answers (item kind, name, no pickability)
// and frames the entry's record for every version: from version 40 a
// record of its own with the 12-byte item header, below 40 an entry inside
// its table's record that carries only its u32 length; the derived class
// gives the body (its size, its writing and its reading).

#include <cstdint>

#include "base/CKvwEntity.h"
#include "base/CommonFields.h"

class CKvwTableItem : public CKvwEntity {
public:
    CKvwTableItem(IMObject* doc, IMObject* table, uint16_t sub);
    ~CKvwTableItem() override;
    CKvwTableItem(const CKvwTableItem&) = delete;
    CKvwTableItem& operator=(const CKvwTableItem&) = delete;

    void* Msg(MSGDISPATCH) override;

    IStr* Name() const { return m_name; }
    const char16_t* NameText() const;
    void SetName(const char16_t* name);
    uint32_t ObjId() { return MsgU32(Msg(MSG_DbId, nullptr)); }
    // The parent table, or null.
    IMObject* Table() { return static_cast<IMObject*>(Msg(MSG_DbParent, nullptr)); }
    void* ToTable(uint32_t msg, void* parm = nullptr);
    // A new object id from the document.
    void AssignId();

protected:
    // The body after the item header, in the version's layout.
    virtual uint32_t BodySize(uint32_t version) = 0;
    virtual void WriteBody(CBlockWriter& out, uint32_t version) = 0;
    // False for a body that does not fit its record.
    virtual bool ReadBody(CBlockReader& in, uint32_t version) = 0;

    // The record length kept by the last size pass (body and header).
    uint32_t RecordLength() const { return m_length; }

private:
    void* OnReadRec(MSGP);
    void* OnWriteRec(MSGP);
    void* OnDataChanged(MSGP);
    void* OnRecSize(MSGP);

    IStr* m_name = nullptr;
    uint16_t m_sub;
    uint32_t m_length = 0;
};

// The stored size of a text field of a record: 8-bit with its 0 below
// version 40, UTF-16 with its 0 unit from 40.
uint32_t KvwRecStrSize(IStr* text, uint32_t version);

// Copies what a writer built to a record cursor; the cursor past it.
uint8_t* KvwEmit(const CBlockWriter& out, uint8_t* cursor);
