#include "docsvc/CPackedStore.h"

#include "drawkit/docsvc/CBlockReader.h"
#include "drawkit/docsvc/CBlockWriter.h"

CPackedStore::CPackedStore(size_t headerBytes, unsigned version)
    : m_version(static_cast<uint16_t>(version)), m_headerBytes(headerBytes)
{
}

bool CPackedStore::LoadBlock(const uint8_t* block, size_t size)
{
    m_packed.Drop();
    ClearTable();
    uint32_t declared = CPackedBlock::CheckedSize(block, size, m_headerBytes);
    if (!declared)
        return false;
    CBlockReader in(block, declared);
    if (!ReadTable(in)) {
        ClearTable();
        return false;
    }
    return true;
}

void* CPackedStore::OnLoadMsg(const uint8_t* block)
{
    if (!block) {
        m_packed.Drop();
        ClearTable();
        return IM_RTN_FALSE;
    }
    return LoadBlock(block, ReadLE32(block)) ? IM_RTN_TRUE : IM_RTN_FALSE;
}

void* CPackedStore::OnSaveMsg(uint8_t* buffer)
{
    return m_packed.SaveTo(buffer) ? IM_RTN_TRUE : IM_RTN_FALSE;
}

void CPackedStore::PutHeader(CBlockWriter& out, uint32_t count) const
{
    out.Put32(0);   // size, patched when the block is taken
    out.Put16(m_version);
    out.Put16(0);
    out.Put32(count);
}
