#pragma once
// What the document stores that save as one block (the named-object index,
// the object cache) do alike around their own records: keep the packed
// block until the save copies it, begin every block with the same header,
// and load a stored block so that a damaged one leaves the store empty
// rather than half read. Each store reads and clears its own table.

#include <cstddef>
#include <cstdint>

#include "basekit/core/MsgVocab.h"
#include "docsvc/CPackedBlock.h"

class CBlockReader;
class CBlockWriter;

class CPackedStore {
public:
    CPackedStore(const CPackedStore&) = delete;
    CPackedStore& operator=(const CPackedStore&) = delete;

    // Loads a stored block of `size` real bytes; false (and an empty
    // store) when the block is missing, its size word is off, or its
    // records do not read.
    bool LoadBlock(const uint8_t* block, size_t size);

protected:
    CPackedStore(size_t headerBytes, unsigned version);
    virtual ~CPackedStore() = default;

    // The load message: the block is trusted to hold as many bytes as its
    // size word says (the file reader has checked that word against its own
    // record); a null block empties the store and answers false.
    void* OnLoadMsg(const uint8_t* block);
    // The save message: copies the packed block into the buffer.
    void* OnSaveMsg(uint8_t* buffer);

    // The header every block begins with: the size word (patched when the
    // block is taken), the version, a zero word half, the entry count.
    void PutHeader(CBlockWriter& out, uint32_t count) const;

    virtual void ClearTable() = 0;
    // Reads the records after the header; false leaves the clean-up to
    // the caller.
    virtual bool ReadTable(CBlockReader& in) = 0;

    CPackedBlock m_packed;   // the block packed for the save, while it is current
    uint16_t m_version;

private:
    size_t m_headerBytes;
};
