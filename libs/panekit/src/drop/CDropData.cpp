/*
 * Holds dropped data as byte blocks keyed by clipboard slot and answers has, get and set messages;
 * no block may exceed kMaxBlock. One factory fills a new object from a single UTF-8 text, placed
 * under the file-name, URL or plain-text slot. Another fills it from host drop items, converting
 * each known MIME type into the slots it maps to. Items are taken in their given order, so a URL
 * from an earlier item keeps a later URI list from adding one.
 */
#include "drop/CDropData.h"

#include <string>
#include <string_view>

#include "basekit/imagefiles/ImageFiles.h"
#include "clipboard/ClipText.h"
#include "clipboard/FileUri.h"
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
    // Any space, control character or DEL rejects the text, so multi-line or spaced text stays
    // plain text.
    for (char16_t c : text)
        if (c <= u' ' || c == 0x7F)
            return false;
    return true;
}

// Text another program dropped: UTF-16 when it starts with a byte-order
// mark or reads as little-endian UTF-16 of Latin letters (as some programs
// send links and HTML), else UTF-8. Trailing zeros are not text.
std::u16string DroppedText(const std::string& bytes)
{
    std::u16string t;
    const size_t n = bytes.size();
    const auto byte = [&](size_t i) { return uint8_t(bytes[i]); };
    const bool le = n >= 2 && byte(0) == 0xFF && byte(1) == 0xFE;
    const bool be = n >= 2 && byte(0) == 0xFE && byte(1) == 0xFF;
    // Bytes such as 'h', 0, 't', 0 (even length, a nonzero byte then a zero byte) are read as
    // little-endian UTF-16 without a mark.
    const bool bare = !le && !be && n >= 2 && n % 2 == 0 && byte(0) != 0 && byte(1) == 0;
    if (le || be || bare) {
        // The mark itself is skipped, and an odd last byte is ignored.
        for (size_t i = (le || be) ? 2 : 0; i + 1 < n; i += 2)
            t += be ? char16_t(byte(i) << 8 | byte(i + 1)) : char16_t(byte(i) | byte(i + 1) << 8);
    } else {
        t = hk::Utf8ToUtf16(bytes);
    }
    while (!t.empty() && t.back() == 0)
        t.pop_back();
    return t;
}

// The first URI of a list: lines apart by CR LF, "#" lines are comments.
std::string FirstUri(const std::string& list)
{
    size_t at = 0;
    while (at < list.size()) {
        // CR and LF each end a line, so the empty line between them is skipped just like a
        // comment.
        size_t end = list.find_first_of("\r\n", at);
        if (end == std::string::npos)
            end = list.size();
        const std::string line = list.substr(at, end - at);
        if (!line.empty() && line[0] != '#')
            return line;
        at = end + 1;
    }
    return {};
}

// The bitmap block a PNG decodes to, without a file header; empty when the
// PNG does not decode.
std::vector<uint8_t> BitmapOfPng(const std::string& png)
{
    std::vector<uint8_t> dib;
    // A PNG over the block limit is not decoded at all.
    if (png.size() > CDropData::kMaxBlock)
        return dib;
    ObjRef<IImage> img(LoadPngMem(png.data(), uint32_t(png.size())));
    if (!img)
        return dib;
    void* block = nullptr;
    const uint32_t size = SaveBmpMem(img.Get(), &block, true);
    if (block && size)
        dib.assign(static_cast<uint8_t*>(block), static_cast<uint8_t*>(block) + size);
    // The encoder's block is copied out and then freed with SysFree, even when its size was zero.
    if (block)
        SysFree(block);
    return dib;
}

void Offer(IDropData* data, uint32_t slot, const std::vector<uint8_t>& bytes)
{
    // Empty or oversized blocks are left out without error, so one failed conversion does not stop
    // the others.
    if (!bytes.empty() && bytes.size() <= CDropData::kMaxBlock)
        data->DropDataSet(slot, bytes.data(), uint32_t(bytes.size()));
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
    // The slot arrives as the message parameter's value itself, not as a pointer to it.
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
    // The pointer handed out points into the stored block and stays valid until that slot is set
    // again or the object goes.
    return IM_RTN_TRUE;
}

void* CDropData::OnSet(MSGP)
{
    MPARMPTR(const MSGS_DropDataSet*, m);
    // A zero size with null bytes is accepted and stores an empty block, which OnHas then reports
    // as present.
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
    const std::vector<uint8_t> bytes = WideTextBlock(text);
    // Text whose block would exceed the limit yields no object at all.
    if (bytes.size() > CDropData::kMaxBlock)
        return nullptr;
    const uint32_t slot = file ? CLIP_FILENAMEW : ReadsAsUrl(text) ? CLIP_URLW : CLIP_UNICODETEXT;
    IDropData* data = MakeDropData();
    data->DropDataSet(slot, bytes.data(), uint32_t(bytes.size()));
    return data;
}

IDropData* MakeDropDataOfTypes(const std::vector<hk::HostDropItem>& items)
{
    ObjRef<IDropData> data(MakeDropData());
    for (const hk::HostDropItem& item : items) {
        if (item.type == "image/png") {
            Offer(data.Get(), CLIP_PNG, std::vector<uint8_t>(item.utf8.begin(), item.utf8.end()));
            Offer(data.Get(), CLIP_DIB, BitmapOfPng(item.utf8));
        } else if (item.type == "text/x-moz-url") {
            Offer(data.Get(), CLIP_URLW, WideTextBlock(DroppedText(item.utf8)));
        } else if (item.type == "text/uri-list") {
            const std::string uri = hk::Utf16ToUtf8(DroppedText(item.utf8));
            const std::string first = FirstUri(uri);
            // Only the first URI counts: a file URI becomes a file name, and any other URI becomes
            // a URL unless one is already held.
            if (IsFileUri(first))
                Offer(data.Get(), CLIP_FILENAMEW, WideTextBlock(hk::Utf8ToUtf16(PathOfFileUri(first))));
            else if (!first.empty() && !data->DropDataHas(CLIP_URLW))
                Offer(data.Get(), CLIP_URLW, WideTextBlock(hk::Utf8ToUtf16(first)));
        } else if (item.type == "text/html") {
            Offer(data.Get(), CLIP_TEXTHTML, WideTextBlock(DroppedText(item.utf8)));
        } else if (item.type == "text/plain;charset=utf-8") {
            Offer(data.Get(), CLIP_UNICODETEXT, WideTextBlock(hk::Utf8ToUtf16(item.utf8)));
        }
    }
    // When DropKindOf reports CLIP_FIRSTFREE, the reference releases the object; otherwise Detach
    // hands it to the caller.
    return DropKindOf(data.Get()) == CLIP_FIRSTFREE ? nullptr : data.Detach();
}
