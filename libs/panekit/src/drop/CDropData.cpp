#include "drop/CDropData.h"

#include <string>

#include "hostkit/Utf.h"

namespace {

// Text reads as a URL when it is one line without blanks that starts with
// a scheme (a letter, then letters, digits, "+", "-" or ".") and "://".
bool ReadsAsUrl(const std::u16string& text)
{
    const size_t colon = text.find(u"://");
    if (colon == std::u16string::npos || colon == 0)
        return false;
    auto letter = [](char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); };
    if (!letter(text[0]))
        return false;
    for (size_t i = 1; i < colon; ++i) {
        const char16_t c = text[i];
        if (!letter(c) && !(c >= u'0' && c <= u'9') && c != u'+' && c != u'-' && c != u'.')
            return false;
    }
    if (colon + 3 == text.size())
        return false;
    for (char16_t c : text)
        if (c <= u' ' || c == 0x7F)
            return false;
    return true;
}

} // namespace

void* CDropData::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DropDataHas: return OnHas(MPPTR);
    case MSG_DropDataGet: return OnGet(MPPTR);
    case MSG_DropDataSet: return OnSet(MPPTR);
    }
    return IM_RTN_IGNORED;
}

void* CDropData::OnHas(MSGP)
{
    return MRTNVAL(m_blocks.count(MsgU32(MPPTR)) != 0);
}

void* CDropData::OnGet(MSGP)
{
    MPARMPTR(const MSGS_DropDataGet*, m);
    if (!m || !m->bytes || !m->size)
        return IM_RTN_FALSE;
    auto it = m_blocks.find(m->slot);
    if (it == m_blocks.end())
        return IM_RTN_FALSE;
    *m->bytes = it->second.data();
    *m->size = uint32_t(it->second.size());
    return IM_RTN_TRUE;
}

void* CDropData::OnSet(MSGP)
{
    MPARMPTR(const MSGS_DropDataSet*, m);
    if (!m || m->size > kMaxBlock || (m->size && !m->bytes))
        return IM_RTN_FALSE;
    const auto* b = static_cast<const uint8_t*>(m->bytes);
    m_blocks[m->slot].assign(b, b + m->size);
    return IM_RTN_TRUE;
}

IDropData* MakeDropData()
{
    return new CDropData();
}

IDropData* MakeDropDataItem(bool file, const char* utf8, uint32_t size)
{
    const std::u16string text = hk::Utf8ToUtf16(std::string_view(utf8 ? utf8 : "", utf8 ? size : 0));
    // Wide text is offered with its terminating zero, as a clipboard holds it.
    std::vector<uint8_t> bytes;
    bytes.reserve((text.size() + 1) * 2);
    for (char16_t c : text) {
        bytes.push_back(uint8_t(c & 0xFF));
        bytes.push_back(uint8_t(c >> 8));
    }
    bytes.push_back(0);
    bytes.push_back(0);
    if (bytes.size() > CDropData::kMaxBlock)
        return nullptr;
    const uint32_t slot = file ? CLIP_FILENAMEW : ReadsAsUrl(text) ? CLIP_URLW : CLIP_UNICODETEXT;
    IDropData* data = MakeDropData();
    data->DropDataSet(slot, bytes.data(), uint32_t(bytes.size()));
    return data;
}
