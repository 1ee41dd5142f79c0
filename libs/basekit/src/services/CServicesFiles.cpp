// The services object's whole files, text files and deleting a tree. Every
// name passes through path expansion before it reaches the file system.
#include <cstring>
#include <string>

#include "basekit/strings/IStr.h"
#include "basekit/system/ISystem.h"
#include "hostkit/FileSafe.h"
#include "hostkit/Utf.h"
#include "services/CServices.h"
#include "services/SvcText.h"

using namespace svctext;

namespace {

constexpr char16_t kByteOrderMark = 0xFEFF;
// Zero bytes after a file's data: two end the data as text of either width,
// and the third keeps a 16-bit reader of an odd-sized file inside the block.
constexpr uint32_t kReadPadding = 3;

constexpr char16_t kTextExts[] = u".html\0.htm\0.txt\0.xml\0.json\0";
constexpr char16_t kImageExts[] = u".png\0.jpeg\0.jpg\0.bmp\0.ico\0.gif\0";

// The walk of a tree reports every entry, whatever its name.
constexpr char16_t kEveryName[] = u"*";

// The 16-bit units of file bytes up to the first zero unit, at most max.
uint32_t UnitCount(const uint8_t* bytes, uint32_t maxUnits)
{
    uint32_t n = 0;
    while (n < maxUnits && (bytes[2 * n] | bytes[2 * n + 1]))
        ++n;
    return n;
}

// Decodes file bytes, which are followed by zero bytes: UTF-16 after a byte
// order mark of either order (the mark is dropped), else one character per
// byte up to the first zero byte.
IStr* DecodeText(const uint8_t* bytes, uint32_t size)
{
    if (size >= 2 && ((bytes[0] == 0xFF && bytes[1] == 0xFE) || (bytes[0] == 0xFE && bytes[1] == 0xFF))) {
        bool swapped = bytes[0] == 0xFE;
        // A last half unit is read with the zero byte after the data.
        uint32_t n = UnitCount(bytes + 2, (size - 1) / 2);
        std::u16string units(n, u'\0');
        std::memcpy(units.data(), bytes + 2, n * sizeof(char16_t));
        IStr* text = MakeStr(units.c_str(), n);
        if (text && swapped)
            text->StrSwapBytes();
        return text;
    }
    return MakeStr(reinterpret_cast<const char*>(bytes), size);
}

} // namespace

bool CServices::ReadWholeFile(const char16_t* pathSpec, void** data, uint32_t* size)
{
    *data = nullptr;
    ISystem* sys = KvSystem();
    if (!sys)
        return false;
    std::u16string path = ExpandPath(pathSpec);
    uint32_t length = sys->SysFileSize(path.c_str());
    if (length == 0 || length > UINT32_MAX - kReadPadding)
        return false;
    SysHandle file = sys->SysOpenRead(path.c_str());
    if (file == kSysInvalidHandle)
        return false;
    auto* block = static_cast<uint8_t*>(sys->SysAlloc(length + kReadPadding));
    bool ok = block && sys->SysReadFile(file, block, length) == length;
    sys->SysCloseFile(file);
    if (!ok) {
        if (block)
            sys->SysFree(block);
        return false;
    }
    std::memset(block + length, 0, kReadPadding);
    *data = block;
    if (size)
        *size = length;
    return true;
}

bool CServices::WriteWholeFile(const char16_t* pathSpec, const void* data, uint32_t size, hk::FileAccess access)
{
    std::u16string path = ExpandPath(pathSpec);
    if (path.empty())
        return false;
    return hk::ReplaceFileContents(hk::Utf16ToUtf8(path), data, size, access);
}

void* CServices::OnReadFile(MSGP)
{
    MPARMPTR(MSGS_SvcReadFile*, m);
    if (!m || !m->data)
        return IM_RTN_FALSE;
    return MsgParmBool(ReadWholeFile(m->path, m->data, m->size));
}

void* CServices::OnWriteFile(MSGP)
{
    MPARMPTR(MSGS_SvcWriteFile*, m);
    return MsgParmBool(WriteWholeFile(m->path, m->data, m->size));
}

void* CServices::OnCopyFile(MSGP)
{
    MPARMPTR(MSGS_SvcCopyFile*, m);
    void* data = nullptr;
    uint32_t size = 0;
    if (!ReadWholeFile(m->from, &data, &size))
        return IM_RTN_FALSE;
    bool ok = WriteWholeFile(m->to, data, size);
    KvSystem()->SysFree(data);
    return MsgParmBool(ok);
}

void* CServices::OnBytesToStr(MSGP)
{
    MPARMPTR(const uint8_t*, bytes);
    if (!bytes)
        return MakeStr();
    // The data ends with two zero bytes: the first zero unit, or the first
    // zero byte, ends the text.
    bool wide = (bytes[0] == 0xFF && bytes[1] == 0xFE) || (bytes[0] == 0xFE && bytes[1] == 0xFF);
    uint32_t size = wide ? 2 + 2 * UnitCount(bytes + 2, UINT32_MAX / 2 - 1)
                         : static_cast<uint32_t>(std::strlen(reinterpret_cast<const char*>(bytes)));
    return DecodeText(bytes, size);
}

void* CServices::OnReadText(MSGP)
{
    MPARMPTR(const char16_t*, path);
    void* data = nullptr;
    uint32_t size = 0;
    if (!ReadWholeFile(path, &data, &size))
        return IM_RTN_NULL;
    IStr* text = DecodeText(static_cast<const uint8_t*>(data), size);
    KvSystem()->SysFree(data);
    return text;
}

std::string svctext::EncodeText(IStr* text)
{
    const uint32_t length = text->StrLength();
    const char16_t* units = text->StrText();
    std::string bytes;
    // A text that begins with the characters of a byte order mark's bytes
    // would read back as UTF-16: it is written as UTF-16 itself.
    const bool markLike =
        length >= 2 && ((units[0] == 0xFF && units[1] == 0xFE) || (units[0] == 0xFE && units[1] == 0xFF));
    if (markLike || text->StrIsWide()) {
        // UTF-16 little-endian behind its mark.
        bytes.reserve(2 * (static_cast<size_t>(length) + 1));
        auto put = [&bytes](char16_t u) {
            bytes += static_cast<char>(u & 0xFF);
            bytes += static_cast<char>(u >> 8);
        };
        put(kByteOrderMark);
        for (uint32_t i = 0; i < length; ++i)
            put(units[i]);
    } else {
        bytes.resize(length);
        Narrow(units, length, bytes.data());
    }
    return bytes;
}

void* CServices::OnWriteText(MSGP)
{
    MPARMPTR(MSGS_SvcWriteText*, m);
    if (!m->text)
        return IM_RTN_FALSE;
    const std::string bytes = EncodeText(m->text);
    const hk::FileAccess access = (m->flags & SVCWRITE_PRIVATE) ? hk::FileAccess::kPrivate : hk::FileAccess::kUsual;
    return MsgParmBool(WriteWholeFile(m->path, bytes.data(), static_cast<uint32_t>(bytes.size()), access));
}

void* CServices::OnWriteOwnText(MSGP)
{
    MPARMPTR(MSGS_SvcWriteText*, m);
    if (!m || !m->text)
        return IM_RTN_FALSE;
    const std::u16string path = ExpandPath(m->path);
    if (path.empty())
        return IM_RTN_FALSE;
    const std::string bytes = EncodeText(m->text);
    hk::ReplaceOptions options;
    options.access = hk::FileAccess::kPrivate;
    options.followLink = false;
    return MsgParmBool(hk::ReplaceFile(hk::Utf16ToUtf8(path), bytes.data(), bytes.size(), options).replaced);
}

void* CServices::OnFileKind(MSGP)
{
    MPARMPTR(const char16_t*, path);
    const char16_t* ext = FileExt(path);
    if (ext && *ext && FindStr(kTextExts, ext))
        return MsgParm(kSvcKindText);
    if (ext && *ext && FindStr(kImageExts, ext))
        return MsgParm(kSvcKindImage);
    return MsgParm(kSvcKindOther);
}

void* CServices::OnDeleteTree(MSGP)
{
    MPARMPTR(const char16_t*, folder);
    ISystem* sys = KvSystem();
    std::u16string path = ExpandPath(folder);
    if (!sys || path.empty())
        return IM_RTN_FALSE;
    std::string native = hk::Utf16ToUtf8(path);
    // A link named as the tree is not followed into what it points to.
    if (hk::IsSymbolicLink(native))
        return IM_RTN_FALSE;
    m_deleteRoot = hk::ResolvedPath(native);
    if (m_deleteRoot.empty())
        return IM_RTN_FALSE;
    MSGS_SysEnumFiles walk{this, MSG_SvcDeleteTreeItem, path.c_str(), kEveryName, 1, 0};
    sys->SysEnumFiles(&walk);
    m_deleteRoot.clear();
    sys->SysRemoveDir(path.c_str());
    // Done only when the folder is gone: something left inside is a failure.
    return MsgParmBool(hk::ResolvedPath(native).empty() && !hk::IsSymbolicLink(native));
}

bool CServices::InDeleteRoot(const std::string& path)
{
    if (m_deleteRoot.empty())
        return true;
    // The folder that holds the entry, with every link resolved, must lie in
    // the tree: an entry reached through a link to elsewhere is not touched.
    size_t cut = path.find_last_of('/');
    std::string parent = hk::ResolvedPath(cut == std::string::npos ? "." : path.substr(0, cut ? cut : 1));
    if (parent.empty())
        return false;
    return parent == m_deleteRoot ||
           (parent.size() > m_deleteRoot.size() && parent.compare(0, m_deleteRoot.size(), m_deleteRoot) == 0 &&
            (m_deleteRoot.back() == '/' || parent[m_deleteRoot.size()] == '/'));
}

void* CServices::OnDeleteTreeItem(MSGP)
{
    MPARMPTR(MSGS_SvcDeleteTreeItem*, m);
    ISystem* sys = KvSystem();
    if (!sys || !m->path)
        return IM_RTN_TRUE;
    std::string native = hk::Utf16ToUtf8(m->path);
    if (!InDeleteRoot(native))
        return IM_RTN_TRUE;
    if (m->flags & (kSvcTreeFile | kSvcTreeFolderAfter)) {
        // A link goes as a link, whatever it points to.
        if (hk::RemoveSymbolicLink(native))
            return IM_RTN_TRUE;
    }
    if (m->flags & kSvcTreeFolderAfter)
        sys->SysRemoveDir(m->path);
    else if (m->flags & kSvcTreeFile)
        sys->SysDeleteFile(m->path);
    return IM_RTN_TRUE;
}
