#include "clipboard/CClipboard.h"

#include "clipboard/ClipText.h"
#include "clipboard/FileUri.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>

#include "basekit/imagefiles/ImageFiles.h"
#include "basekit/strings/NoCase.h"
#include "hostkit/Display.h"
#include "hostkit/Utf.h"
#include "panekit/shell/IShellSvc.h"

namespace {

using Blocks = std::map<uint32_t, std::vector<uint8_t>>;

// The names the table starts with, by slot; the other first slots hold
// predefined words.
constexpr struct {
    uint32_t slot;
    const char16_t* name;
} kFirstNames[] = {
    {CLIP_URLW, u"UniformResourceLocatorW"}, {CLIP_URL, u"UniformResourceLocator"},
    {CLIP_FILENAMEW, u"FileNameW"},          {CLIP_FILENAME, u"FileName"},
    {CLIP_FILECONTENTS, u"FileContents"},    {CLIP_MOZMESSAGE, u"text/x-moz-message"},
    {CLIP_HTMLFORMAT, u"HTML Format"},       {CLIP_TEXTHTML, u"text/html"},
    {CLIP_MOZPLACE, u"text/x-moz-place"},    {CLIP_PNG, u"PNG"},
};

// Registration looks at slots 1 to 198: the table always ends with a 0 word.
constexpr uint32_t kLastRegistrable = kClipSlots - 2;
constexpr uint32_t kRgbWhite = 0xFFFFFF;
constexpr char16_t kNotLatin1 = u'?';
constexpr uint32_t kLatin1Max = 0xFF;
// The types other programs know our blocks by.
constexpr const char* kPngType = "image/png";
// Addresses as browsers and file managers offer them.
constexpr const char* kMozUrlType = "text/x-moz-url";
constexpr const char* kUriListType = "text/uri-list";
constexpr const char* kBmpType = "image/bmp";

// Text, file names and URLs live on the system's clipboard.
bool IsSystemSlot(uint32_t slot)
{
    return slot >= CLIP_URLW && slot <= CLIP_TEXT;
}

// Slots holding text of one byte a character.
bool IsNarrowSlot(uint32_t slot)
{
    return slot == CLIP_URL || slot == CLIP_FILENAME || slot == CLIP_TEXT || slot == CLIP_HTMLFORMAT;
}

// Wide text of a block: its size / 2 units, up to the first 0. The block
// need not be aligned.
std::u16string WideFromBytes(const uint8_t* b, uint32_t size)
{
    std::u16string t;
    for (uint32_t i = 0; i + 1 < size; i += 2) {
        const char16_t c = char16_t(b[i] | (b[i + 1] << 8));
        if (c == 0)
            break;
        t += c;
    }
    return t;
}

// One-byte text is read as Latin-1, up to the first 0.
std::u16string NarrowFromBytes(const uint8_t* b, uint32_t size)
{
    std::u16string t;
    for (uint32_t i = 0; i < size && b[i] != 0; ++i)
        t += char16_t(b[i]);
    return t;
}

std::u16string TextFromBytes(uint32_t slot, const uint8_t* b, uint32_t size)
{
    return IsNarrowSlot(slot) ? NarrowFromBytes(b, size) : WideFromBytes(b, size);
}

// The block a text makes in a slot, with its terminating zero.
std::vector<uint8_t> BytesOfText(uint32_t slot, std::u16string_view t)
{
    std::vector<uint8_t> b;
    if (IsNarrowSlot(slot)) {
        b.reserve(t.size() + 1);
        for (char16_t c : t)
            b.push_back(c > kLatin1Max ? uint8_t(kNotLatin1) : uint8_t(c));
        b.push_back(0);
        return b;
    }
    return WideTextBlock(t);
}

IStr* NewStr(const std::u16string& t)
{
    return MakeStr(t.data(), uint32_t(t.size()));
}

// The bytes of one slot of a dropped data object.
bool DropBlock(const MSGS_WinMgrDropGet* m, const uint8_t** bytes, uint32_t* size)
{
    if (!m || !m->data)
        return false;
    return AsView<IDropData>(m->data)->DropDataGet(m->slot, bytes, size);
}

void FreeSysBlock(void* block)
{
    if (block)
        SysFree(block);
}

// A saver's block as the store keeps it; the saver's memory goes back.
std::vector<uint8_t> TakeSaved(void* block, uint32_t size)
{
    std::vector<uint8_t> b;
    if (block && size)
        b.assign(static_cast<uint8_t*>(block), static_cast<uint8_t*>(block) + size);
    FreeSysBlock(block);
    return b;
}

} // namespace

CClipboard::CClipboard()
{
    m_table[CLIP_NONE] = CLIPFMT_NONE;
    m_table[CLIP_UNICODETEXT] = CLIPFMT_UNICODETEXT;
    m_table[CLIP_TEXT] = CLIPFMT_TEXT;
    m_table[CLIP_DIB] = CLIPFMT_DIB;
    for (const auto& n : kFirstNames)
        m_table[n.slot] = RegisterName(n.name);
}

void* CClipboard::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_WinMgrDropGetData: return OnDropGetData(MPPTR);
    case MSG_WinMgrDropGetText: return OnDropGetText(MPPTR);
    case MSG_WinMgrDropGetImage: return OnDropGetImage(MPPTR);
    case MSG_WinMgrDropGetSourceURL:
    case MSG_WinMgrDropGetImgSrc:
    case MSG_WinMgrDropGetImgAlt: return OnDropHtml(MSGID, MPPTR);
    case MSG_WinMgrCopyText:
    case MSG_WinMgrCopyFileName: return OnCopyText(MPPTR);
    case MSG_WinMgrCopyURL: return OnCopyURL(MPPTR);
    case MSG_WinMgrPasteText: return OnPasteText();
    case MSG_WinMgrPasteURL: return OnPasteURL();
    case MSG_WinMgrPasteFileName: return OnPasteFileName();
    case MSG_WinMgrClipGetData: return OnClipGetData(MPPTR);
    case MSG_WinMgrClipSetData: return OnClipSetData(MPPTR);
    case MSG_WinMgrPasteImage: return OnPasteImage();
    case MSG_WinMgrCopyImage: return OnCopyImage(MPPTR);
    case MSG_WinMgrClipRegisterFormat: return OnRegisterFormat(MPPTR);
    case MSG_WinMgrClipHasFormat: return OnHasFormat(MPPTR);
    case MSG_WinMgrClipFormat: return OnFormat(MPPTR);
    case MSG_WinMgrClipChanged: return OnChanged();
    }
    return IM_RTN_IGNORED;
}

uint32_t CClipboard::RegisterName(const char16_t* name)
{
    if (!name || !*name)
        return 0;
    const std::u16string_view n(name);
    for (size_t i = 0; i < m_names.size(); ++i)
        if (kvtext::EqualNoCase(m_names[i], n))
            return kClipFirstRegistered + uint32_t(i);
    m_names.emplace_back(n);
    return kClipFirstRegistered + uint32_t(m_names.size() - 1);
}

void CClipboard::SetSystemText(std::u16string_view text)
{
    m_store.clear();
    hk::HostClipboardSetText(hk::Utf16ToUtf8(text));
}

void CClipboard::SetStore(Blocks blocks)
{
    m_store = std::move(blocks);
    // Other programs can read the PNG block; every other block stays ours
    // alone, but the copy still takes the clipboard from them.
    std::vector<hk::HostClipFormat> formats;
    if (const std::vector<uint8_t>* png = Stored(CLIP_PNG))
        formats.push_back(hk::HostClipFormat{kPngType, *png});
    hk::HostClipboardSetFormats(std::move(formats));
}

bool CClipboard::SystemText(std::u16string* text)
{
    std::string utf8;
    if (!hk::HostClipboardText(&utf8))
        return false;
    *text = hk::Utf8ToUtf16(utf8);
    return true;
}

const std::vector<uint8_t>* CClipboard::Stored(uint32_t slot) const
{
    if (slot >= kClipSlots)
        return nullptr;
    auto it = m_store.find(m_table[slot]);
    return it == m_store.end() ? nullptr : &it->second;
}

void* CClipboard::OnCopyText(MSGP)
{
    MPARMPTR(IStr*, s);
    if (!s)
        return IM_RTN_NOTHING;
    m_copiedUrl.clear();
    SetSystemText(std::u16string_view(s->StrText(), s->StrLength()));
    return IM_RTN_NOTHING;
}

void* CClipboard::OnPasteText()
{
    std::u16string text;
    return SystemText(&text) ? NewStr(text) : IM_RTN_NULL;
}

void* CClipboard::OnCopyURL(MSGP)
{
    MPARMPTR(IStr*, s);
    if (!s)
        return IM_RTN_NOTHING;
    OnCopyText(s);
    m_copiedUrl.assign(s->StrText(), s->StrLength());
    return IM_RTN_NOTHING;
}

// An address is what a browser or file manager offers as one: the first
// line of a link block (UTF-16: the address, then the title) or the first
// address of an address list, or this program's own copied address. Plain
// text is no address, whatever it reads.
void* CClipboard::OnPasteURL()
{
    std::vector<uint8_t> bytes;
    if (hk::HostClipboardGet(kMozUrlType, &bytes)) {
        std::u16string text;
        for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
            const char16_t c = char16_t(bytes[i] | (bytes[i + 1] << 8));
            if (c == 0 || c == u'\n' || c == u'\r')
                break;
            text += c;
        }
        if (!text.empty())
            return NewStr(text);
    }
    if (hk::HostClipboardGet(kUriListType, &bytes)) {
        const std::string all(bytes.begin(), std::find(bytes.begin(), bytes.end(), uint8_t(0)));
        size_t at = 0;
        while (at < all.size()) {
            size_t end = all.find('\n', at);
            if (end == std::string::npos)
                end = all.size();
            std::string line = all.substr(at, end - at);
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (!line.empty() && line[0] != '#')
                return NewStr(hk::Utf8ToUtf16(line));
            at = end + 1;
        }
    }
    std::u16string text;
    if (!m_copiedUrl.empty() && SystemText(&text) && text == m_copiedUrl)
        return NewStr(text);
    return IM_RTN_NULL;
}

void* CClipboard::OnPasteFileName()
{
    std::string utf8;
    if (!hk::HostClipboardText(&utf8))
        return IM_RTN_NULL;
    return NewStr(hk::Utf8ToUtf16(PathOfFileUri(utf8)));
}

void* CClipboard::OnClipGetData(MSGP)
{
    const uint32_t slot = MsgU32(MPPTR);
    std::vector<uint8_t> png;
    if (slot == CLIP_PNG && !Stored(slot) && hk::HostClipboardGet(kPngType, &png) && png.size() <= kMaxBlock)
        return MakeArrayCopy(png.data(), uint32_t(png.size()));
    if (IsSystemSlot(slot)) {
        std::u16string text;
        if (!SystemText(&text))
            return IM_RTN_NULL;
        const std::vector<uint8_t> b = BytesOfText(slot, text);
        if (b.size() > kMaxBlock)
            return IM_RTN_NULL;
        return MakeArrayCopy(b.data(), uint32_t(b.size()));
    }
    const std::vector<uint8_t>* b = Stored(slot);
    return b ? MakeArrayCopy(b->data(), uint32_t(b->size())) : IM_RTN_NULL;
}

void* CClipboard::OnClipSetData(MSGP)
{
    MPARMPTR(const MSGS_WinMgrClipSetData*, m);
    if (!m || m->slot == CLIP_NONE || m->slot >= kClipSlots || m->size > kMaxBlock || m_table[m->slot] == 0)
        return IM_RTN_NOTHING;
    const auto* bytes = static_cast<const uint8_t*>(m->data);
    const uint32_t size = bytes ? m->size : 0;
    if (IsSystemSlot(m->slot)) {
        SetSystemText(TextFromBytes(m->slot, bytes, size));
        return IM_RTN_NOTHING;
    }
    Blocks blocks;
    blocks[m_table[m->slot]].assign(bytes, bytes + size);
    SetStore(std::move(blocks));
    return IM_RTN_NOTHING;
}

// Both a PNG block (keeping the alpha) and a bitmap flattened on white go
// to the store, so that a paste prefers the PNG.
void* CClipboard::OnCopyImage(MSGP)
{
    MPARMPTR(IMObject*, o);
    if (!o)
        return IM_RTN_NOTHING;
    IImage* image = AsView<IImage>(o);
    Blocks blocks;
    void* png = nullptr;
    const uint32_t pngSize = SavePngMem(image, &png);
    std::vector<uint8_t> pngBytes = TakeSaved(png, pngSize);
    ObjRef<IImage> flat(image->ImgFlatten(kRgbWhite));
    if (flat) {
        void* dib = nullptr;
        const uint32_t dibSize = SaveBmpMem(flat.Get(), &dib, true);
        std::vector<uint8_t> dibBytes = TakeSaved(dib, dibSize);
        if (!dibBytes.empty())
            blocks[m_table[CLIP_DIB]] = std::move(dibBytes);
    }
    if (!pngBytes.empty())
        blocks[m_table[CLIP_PNG]] = std::move(pngBytes);
    SetStore(std::move(blocks));
    return IM_RTN_NOTHING;
}

// Each loader is given the block's real size and reads nothing past it.
// Our own blocks come first; another program's clipboard is read as PNG,
// else as a BMP file.
void* CClipboard::OnPasteImage()
{
    if (const std::vector<uint8_t>* png = Stored(CLIP_PNG))
        return LoadPngMem(png->data(), uint32_t(png->size()));
    if (const std::vector<uint8_t>* dib = Stored(CLIP_DIB))
        return LoadBmpMem2(dib->data(), uint32_t(dib->size()), 0);
    std::vector<uint8_t> bytes;
    if (hk::HostClipboardGet(kPngType, &bytes) && bytes.size() <= kMaxBlock)
        return LoadPngMem(bytes.data(), uint32_t(bytes.size()));
    if (hk::HostClipboardGet(kBmpType, &bytes) && bytes.size() <= kMaxBlock)
        return LoadBmpMem(bytes.data(), uint32_t(bytes.size()));
    return IM_RTN_NULL;
}

void* CClipboard::OnRegisterFormat(MSGP)
{
    MPARMPTR(const char16_t*, name);
    const uint32_t word = RegisterName(name);
    if (word == 0)
        return MRTNVAL(0);
    for (uint32_t slot = 1; slot <= kLastRegistrable; ++slot) {
        if (m_table[slot] == word)
            return MRTNVAL(slot);
        if (m_table[slot] == 0) {
            m_table[slot] = word;
            m_table[slot + 1] = 0;
            return MRTNVAL(slot);
        }
    }
    return MRTNVAL(0);
}

void* CClipboard::OnHasFormat(MSGP)
{
    const uint32_t slot = MsgU32(MPPTR);
    if (IsSystemSlot(slot))
        return MRTNVAL(hk::HostClipboardHasText());
    if (slot != CLIP_NONE && Stored(slot) != nullptr)
        return IM_RTN_TRUE;
    if (slot == CLIP_PNG)
        return MRTNVAL(hk::HostClipboardHas(kPngType));
    if (slot == CLIP_DIB)
        return MRTNVAL(hk::HostClipboardHas(kBmpType));
    return IM_RTN_FALSE;
}

void* CClipboard::OnFormat(MSGP)
{
    const uint32_t slot = MsgU32(MPPTR);
    return slot < kClipSlots ? MRTNVAL(m_table[slot]) : MRTNVAL(0);
}

// The notice comes for our own copies too: the store goes only when
// another program took the clipboard.
void* CClipboard::OnChanged()
{
    if (!hk::HostClipboardOurs())
        m_store.clear();
    return IM_RTN_NOTHING;
}

void* CClipboard::OnDropGetData(MSGP)
{
    MPARMPTR(const MSGS_WinMgrDropGet*, m);
    const uint8_t* bytes = nullptr;
    uint32_t size = 0;
    if (!DropBlock(m, &bytes, &size) || size >= kMaxBlock)
        return IM_RTN_NULL;
    return MakeArrayCopy(bytes, size);
}

void* CClipboard::OnDropGetText(MSGP)
{
    MPARMPTR(const MSGS_WinMgrDropGet*, m);
    const uint8_t* bytes = nullptr;
    uint32_t size = 0;
    if (!DropBlock(m, &bytes, &size))
        return IM_RTN_NULL;
    IStr* text = NewStr(TextFromBytes(m->slot, bytes, size));
    // A dropped shortcut file stands for what it points to.
    if (text && (m->slot == CLIP_FILENAMEW || m->slot == CLIP_FILENAME)) {
        char16_t target[kShellResolveRoom] = {};
        MSGS_WinMgrResolveShortcut resolve{text->StrText(), target};
        IMObject* mgr = pgp[hWinMgr];
        if (mgr && MsgBool(mgr->Msg(MSG_WinMgrResolveShortcut, &resolve)))
            text->StrSet(target);
    }
    return text;
}

void* CClipboard::OnDropGetImage(MSGP)
{
    MPARMPTR(const MSGS_WinMgrDropGet*, m);
    const uint8_t* bytes = nullptr;
    uint32_t size = 0;
    if (!m || m->slot >= kClipSlots || m_table[m->slot] != CLIPFMT_DIB || !DropBlock(m, &bytes, &size))
        return IM_RTN_NULL;
    return LoadBmpMem2(bytes, size, 0);
}

void* CClipboard::OnDropHtml(uint32_t id, MSGP)
{
    MSGS_WinMgrDropGet get{static_cast<IMObject*>(MPPTR), CLIP_HTMLFORMAT};
    ObjRef<IStr> html(static_cast<IStr*>(OnDropGetText(&get)));
    if (!html)
        return IM_RTN_NULL;
    html->StrSetLineEnds(STR_LE_LF);
    const char16_t* t = html->StrText();
    const uint32_t n = html->StrLength();
    switch (id) {
    case MSG_WinMgrDropGetSourceURL: return DropHtmlSourceURL(t, n);
    case MSG_WinMgrDropGetImgSrc: return DropHtmlImgSrc(t, n);
    }
    return DropHtmlImgAlt(t, n);
}

IMObject* MakeClipboard()
{
    return new CClipboard();
}
