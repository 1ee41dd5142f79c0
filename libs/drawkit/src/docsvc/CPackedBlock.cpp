#include "docsvc/CPackedBlock.h"

#include <cstring>

#include "drawkit/docsvc/CBlockReader.h"
#include "drawkit/docsvc/CBlockWriter.h"

namespace {

constexpr size_t kSizeOffset = 0;

} // namespace

void CPackedBlock::Drop()
{
    FreeBlock(m_bytes);
    m_bytes = nullptr;
    m_size = 0;
}

uint32_t CPackedBlock::Take(CBlockWriter& out)
{
    Drop();
    m_size = static_cast<uint32_t>(out.Used());
    out.Patch32(kSizeOffset, m_size);
    m_bytes = out.Detach();
    return m_size;
}

bool CPackedBlock::SaveTo(uint8_t* buffer)
{
    if (!m_bytes || !buffer)
        return false;
    std::memcpy(buffer, m_bytes, m_size);
    Drop();
    return true;
}

uint32_t CPackedBlock::CheckedSize(const uint8_t* block, size_t size, size_t headerBytes)
{
    if (!block || size < headerBytes)
        return 0;
    uint32_t declared = ReadLE32(block);
    if (declared < headerBytes || declared > size)
        return 0;
    return declared;
}
