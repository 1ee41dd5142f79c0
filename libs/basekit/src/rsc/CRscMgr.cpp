/*
 * Reads resource scripts from a file, from UTF-8 in memory, from raw text or from *.RSC entries in
 * packs. It files each item in a per-module slot, made of a growing byte store and an index from
 * the low 16 bits of an id to an offset. Parse opens a slot with XPID, which sets a base id of
 * slot<<16. Later statements add texts, zeroed blocks, fixed-length strings, multi-line texts, and
 * pointers to images or data arrays they load. OnText and OnPtr turn an id back into an address
 * only when asked, because the stores move as they grow. The manager owns the images and data
 * arrays it loaded and releases them when it is destroyed.
 */
#include "rsc/CRscMgr.h"

#include <cstring>

#include "basekit/arrays/IArray.h"
#include "basekit/core/ObjRef.h"
#include "basekit/imagefiles/ImageFiles.h"
#include "basekit/images/IImage.h"
#include "basekit/index/IIndex.h"
#include "basekit/log/ILogMgr.h"
#include "basekit/packs/IPackMgr.h"
#include "basekit/plugins/IXPMgr.h"
#include "basekit/services/Services.h"
#include "basekit/strings/IStr.h"
#include "basekit/system/ISystem.h"
#include "hostkit/Utf.h"
#include "rsc/RscLines.h"
#include "strings/SvcCall.h"
#include "basekit/services/SvcExpandedPath.h"

namespace {

// The largest number a statement may give, and also the mask for the in-slot part of an id.
constexpr uint32_t kMaxNumber = 0xFFFF;
// Blocks and pointers start on 8-byte offsets, texts on 2-byte offsets to suit char16_t.
constexpr uint32_t kDataAlign = 8;
constexpr uint32_t kTextAlign = 2;
// A script asks for blocks and texts of its own choosing; nothing it says
// may make the process take more than this for one item or one store.
constexpr uint32_t kMaxItemBytes = 16u << 20;
constexpr uint32_t kMaxStoreBytes = 256u << 20;
constexpr uint32_t kStoreGrow = 256;
constexpr uint32_t kIndexSlots = 256;
constexpr uint32_t kImageGrow = 512;
constexpr uint32_t kPackDataGrow = 16384;
constexpr uint32_t kStd1Bytes = 512;
constexpr uint32_t kStd2Bytes = 1024;
// Only pack entries that match this pattern are parsed as scripts.
constexpr char16_t kRscPattern[] = u"*.RSC";
constexpr char16_t kEmptyText[] = u"";

enum Keyword { kwEnd, kwXpid, kwText, kwVar, kwSvar, kwMltext, kwImage, kwData, kwCount };
constexpr const char16_t* kKeywords[kwCount] = {u"END", u"XPID", u"*", u"VAR", u"SVAR", u"MLTEXT", u"IMAGE", u"DATA"};

std::u16string Expanded(const std::u16string& spec)
{
    return SvcExpandedPath(spec.c_str());
}

IPackMgr* PackMgr()
{
    return GPObj<IPackMgr>(hPackMgr);
}

} // namespace

IRscMgr* MakeRscMgr()
{
    // Registered in pgp before the pack walk, so the manager can be reached while it handles the
    // walk's messages.
    auto* mgr = new CRscMgr();
    pgp[hRscMgr] = mgr;
    // The packs known so far; the window manager repeats this walk whenever
    // packs are added later.
    if (IPackMgr* packs = PackMgr())
        packs->PackForEach(nullptr, mgr, MSG_PackOnPack);
    return mgr;
}

// Holds IImage pointers, not images, so every loaded image can be released at destruction.
CRscMgr::CRscMgr() : m_images(MakeArray(sizeof(IImage*), kImageGrow, alignof(IImage*))) {}

CRscMgr::~CRscMgr()
{
    for (Slot& s : m_slots) {
        if (s.store)
            s.store->Release();
        if (s.index)
            s.index->Release();
    }
    if (m_images) {
        const uint32_t n = m_images->ArrayCount();
        for (uint32_t i = 0; i < n; ++i)
            (*static_cast<IImage**>(m_images->ArrayAt(i)))->Release();
        m_images->Release();
    }
    for (IArray* a : m_dataArrays)
        a->Release();
    // Cleared only when the global still names this manager, so a newer one that took its place is
    // left alone.
    if (pgp[hRscMgr] == this)
        pgp[hRscMgr] = nullptr;
}

void* CRscMgr::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_RscLoadFile: return OnLoadFile(MPPTR);
    case MSG_RscLoadMem: return OnLoadMem(MPPTR);
    case MSG_RscParse: return OnParse(MPPTR);
    case MSG_RscText: return OnText(MPPTR);
    case MSG_RscPtr: return OnPtr(MPPTR);
    case MSG_RscAllocData: return OnAllocData(MPPTR);
    case MSG_RscAllocStd: return OnAllocStd();
    case MSG_PackOnPack: return OnPackOnPack(MPPTR);
    case MSG_PackOnEntry: return OnPackOnEntry(MPPTR);
    }
    return IM_RTN_IGNORED;
}

// ---- Loading ----------------------------------------------------------------

void* CRscMgr::OnLoadFile(MSGP)
{
    MPARMPTR(const char16_t*, spec);
    if (!spec)
        return IM_RTN_FALSE;
    const std::u16string path = Expanded(spec);
    KvLogStr(u"Loading .rsc file: ", path.c_str());
    ObjRef<IStr> text(static_cast<IStr*>(SvcCall(MSG_SvcReadText, const_cast<char16_t*>(path.c_str()))));
    if (!text)
        return IM_RTN_FALSE;
    const size_t slash = path.find_last_of(u"/\\");
    // The folder keeps its trailing separator so a name can be appended directly: "c:/a/b.rsc"
    // gives "c:/a/". LoadImage and LoadData try names relative to it first.
    m_folder = slash == std::u16string::npos ? std::u16string() : path.substr(0, slash + 1);
    return MRTNVAL(Parse(std::u16string_view(text->StrText(), text->StrLength())));
}

void* CRscMgr::OnLoadMem(MSGP)
{
    MPARMPTR(const char*, utf8);
    if (!utf8)
        return IM_RTN_FALSE;
    // A script from memory has no folder, so its names resolve only through path expansion.
    m_folder.clear();
    return MRTNVAL(Parse(hk::Utf8ToUtf16(utf8)));
}

void* CRscMgr::OnParse(MSGP)
{
    MPARMPTR(const char16_t*, text);
    return MRTNVAL(text && Parse(text));
}

void* CRscMgr::OnPackOnPack(MSGP)
{
    if (IPackMgr* packs = PackMgr())
        packs->PackEnumEntries(static_cast<const uint8_t*>(MPPTR), kRscPattern, this);
    return IM_RTN_NOTHING;
}

void* CRscMgr::OnPackOnEntry(MSGP)
{
    MPARMPTR(const MSGS_PackOnEntry*, m);
    // An entry not stored plainly would need unpacking first: skipped.
    if (!m || m->storedSize != m->unpackedSize)
        return IM_RTN_NOTHING;
    const auto* bytes = static_cast<const char*>(m->data);
    // strnlen keeps the text within storedSize even when the entry has no terminator, and it stops
    // at the first NUL.
    const std::u16string text = hk::Utf8ToUtf16(std::string_view(bytes, strnlen(bytes, m->storedSize)));
    m_folder.clear();
    // While this parse runs, IMAGE and DATA look in the same pack before the file system.
    m_curPack = m->pack;
    Parse(text);
    m_curPack = nullptr;
    return IM_RTN_NOTHING;
}

// ---- The grammar ---------------------------------------------------------------

bool CRscMgr::Parse(std::u16string_view text)
{
    // Each parse starts with no open slot. Slot contents stay from earlier scripts, so items from
    // many scripts accumulate.
    m_curSlot = -1;
    m_baseId = 0;
    RscLines lines(text);
    std::u16string_view view;
    while (lines.Next(&view)) {
        const std::u16string line(view);
        if (line.empty() || line.starts_with(u"//"))
            continue;
        RscFields f(line.c_str());
        int kw;
        if (line[0] == u'*') {
            kw = kwText;
            // A line that starts with "*" is a text statement, and the id follows the star
            // directly.
            f.Skip(1);
        } else {
            kw = f.Keyword(kKeywords, kwCount);
            if (kw < 0)
                return false;
        }
        // The first statement of a script must open a slot.
        if (kw != kwXpid && m_curSlot < 0)
            return false;
        uint32_t number = 0;
        // Every statement except END and XPID starts with a number from 0 to 0xFFFF, which is
        // added to the slot base. In slot 3, "* 5,Hello" files "Hello" under 0x30005.
        if (kw != kwEnd && kw != kwXpid && !f.Number(&number, kMaxNumber))
            return false;
        const uint32_t id = m_baseId + number;
        bool ok = true;
        switch (kw) {
        case kwEnd: return true;
        case kwXpid: {
            int32_t module = 0;
            // With a plugin manager, the module number is mapped to a slot. Without one, it is
            // used as the slot when it is 0 to 15. Otherwise -1 makes OpenSlot fail and the whole
            // parse with it.
            ok = f.Int(&module) && OpenSlot(GPObj<IXPMgr>(hXPMgr) ? GPObj<IXPMgr>(hXPMgr)->XPSlot(module)
                                                                  : (module >= 0 && module < 16 ? module : -1));
            break;
        }
        case kwText: ok = AddText(id, f.RestAfterSeparator()); break;
        case kwVar: {
            uint32_t size = 0;
            // VAR reserves size zeroed bytes on an 8-byte offset, with no text.
            ok = f.Number(&size, kMaxItemBytes) && AddItem(id, nullptr, size, kDataAlign);
            break;
        }
        case kwSvar: {
            uint32_t length = 0;
            // The cap keeps (length+1)*2 bytes within kMaxItemBytes.
            ok = f.Number(&length, kMaxItemBytes / 2 - 1);
            if (ok) {
                // Room for length characters and the terminator; a longer
                // text keeps its first length characters.
                std::u16string value(f.RestAfterSeparator().substr(0, length));
                value.resize(length + 1, 0);
                // For "SVAR 4 3,abcdef" item 4 holds "abc" and a terminator in 8 bytes. A shorter
                // "ab" gets the same 8 bytes, zero-padded.
                ok = AddItem(id, value.data(), (length + 1) * 2, kTextAlign) != nullptr;
            }
            break;
        }
        case kwMltext: {
            // The body runs to the next line beginning with "*", which ends it.
            const size_t start = lines.Pos();
            size_t end = start;
            bool closed = false;
            while (lines.Next(&view)) {
                if (!view.empty() && view[0] == u'*') {
                    closed = true;
                    break;
                }
                end = lines.Pos();
            }
            // Without a closing line the text is still filed, but the parse fails.
            ok = AddText(id, text.substr(start, end - start)) && closed;
            break;
        }
        case kwImage:
        case kwData: {
            std::u16string name;
            ok = f.Quoted(&name);
            if (ok)
                ok = AddPointer(id, kw == kwImage ? LoadImage(name) : static_cast<void*>(LoadData(name)));
            break;
        }
        }
        if (!ok)
            return false;
    }
    return false;   // the text ended without END
}

bool CRscMgr::OpenSlot(int32_t slot)
{
    // Any slot outside 0 to kRscSlots-1 is refused, which makes XPID fail.
    if (slot < 0 || slot >= static_cast<int32_t>(kRscSlots))
        return false;
    Slot& s = m_slots[slot];
    if (!s.store)
        s.store = MakeArray(1, kStoreGrow, 1);
    if (!s.index)
        s.index = MakeIndex(kIndexSlots, kIndexSlots);
    if (!s.store || !s.index)
        return false;
    m_curSlot = slot;
    // Slot 2 gives a base of 0x20000, so its numbers 0 to 0xFFFF become ids 0x20000 to 0x2FFFF.
    m_baseId = static_cast<uint32_t>(slot) << 16;
    return true;
}

CRscMgr::Slot* CRscMgr::SlotOf(uint32_t id)
{
    // The high 16 bits of an id choose the slot, and only slots with both a store and an index
    // count.
    const uint32_t slot = id >> 16;
    if (slot >= kRscSlots || !m_slots[slot].store || !m_slots[slot].index)
        return nullptr;
    return &m_slots[slot];
}

// ---- Items -----------------------------------------------------------------

uint8_t* CRscMgr::AddItem(uint32_t id, const void* bytes, uint32_t size, uint32_t align)
{
    Slot* s = SlotOf(id);
    if (!s || size > kMaxItemBytes)
        return nullptr;
    const uint32_t used = s->store->ArrayCount();
    // Rounds up to the alignment: with 5 bytes used and align 8, the item starts at 8.
    const uint32_t offset = (used + align - 1) / align * align;
    // Added in 64 bits so that a store near its cap cannot wrap around. The cap is 256 MiB per
    // store.
    if (static_cast<uint64_t>(offset) + size > kMaxStoreBytes)
        return nullptr;
    if (!s->store->ArrayAddCount(static_cast<int32_t>(offset + size - used)))
        return nullptr;
    auto* base = static_cast<uint8_t*>(s->store->ArrayData());
    // The fill starts at the old end, so the alignment padding is zeroed as well as the item.
    std::memset(base + used, 0, offset + size - used);
    if (bytes && size)
        std::memcpy(base + offset, bytes, size);
    // Offsets, not addresses: the store moves when it grows.
    s->index->IndexSet(id & kMaxNumber, reinterpret_cast<void*>(static_cast<uintptr_t>(offset)));
    // The address is good only until this slot's store grows again.
    return base + offset;
}

bool CRscMgr::AddText(uint32_t id, std::u16string_view text)
{
    std::u16string item(text);
    item.push_back(0);
    // Counted in 64 bits before the size check, so a huge view cannot wrap into a small size.
    const uint64_t bytes = item.size() * sizeof(char16_t);
    return bytes <= kMaxItemBytes && AddItem(id, item.data(), static_cast<uint32_t>(bytes), kTextAlign);
}

bool CRscMgr::AddPointer(uint32_t id, void* ptr)
{
    // The pointer's own bytes are stored; OnPtr copies them back out.
    return AddItem(id, &ptr, sizeof(ptr), kDataAlign) != nullptr;
}

void* CRscMgr::LoadImage(const std::u16string& name)
{
    IImage* image = nullptr;
    uint32_t size = 0;
    // The search order is the current pack, then the script's folder, then the expanded name. The
    // first image found wins.
    if (m_curPack && PackMgr()) {
        if (const void* data = PackMgr()->PackFindEntry(m_curPack, name.c_str(), &size))
            image = LoadImgFromMem(name.c_str(), data, size);
    }
    if (!image && !m_folder.empty())
        image = LoadImgFile((m_folder + name).c_str());
    if (!image)
        image = LoadImgFile(Expanded(name).c_str());
    // The image is kept in m_images so it can be released at destruction. If it cannot be
    // recorded, it is released at once and null is returned.
    if (image && m_images && !m_images->ArrayAppend(&image, 1)) {
        image->Release();
        image = nullptr;
    }
    return image;
}

IArray* CRscMgr::LoadData(const std::u16string& name)
{
    IArray* data = nullptr;
    uint32_t size = 0;
    if (m_curPack && PackMgr()) {
        if (const void* bytes = PackMgr()->PackFindEntry(m_curPack, name.c_str(), &size)) {
            // Pack bytes are copied into an array of their own and then shrunk to fit.
            data = MakeArray(kPackDataGrow);
            if (data) {
                data->ArrayAppend(bytes, size);
                data->ArrayShrink();
            }
        }
    }
    void* file = nullptr;
    if (!data && !m_folder.empty() && SvcReadFile((m_folder + name).c_str(), &file, &size) && file)
        data = MakeArray(static_cast<uint8_t*>(file), size);
    if (!data && SvcReadFile(Expanded(name).c_str(), &file, &size) && file)
        data = MakeArray(static_cast<uint8_t*>(file), size);
    // A file that cannot be read gives an empty array.
    if (!data)
        data = MakeArray(kPackDataGrow);
    if (data)
        m_dataArrays.push_back(data);
    return data;
}

void* CRscMgr::Item(uint32_t id, uint32_t* room)
{
    Slot* s = SlotOf(id);
    *room = 0;
    if (!s)
        return nullptr;
    const auto offset = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(s->index->IndexGet(id & kMaxNumber)));
    const uint32_t used = s->store->ArrayCount();
    if (offset >= used)
        return nullptr;
    *room = used - offset;
    return static_cast<uint8_t*>(s->store->ArrayData()) + offset;
}

// ---- Answers ---------------------------------------------------------------------

void* CRscMgr::OnText(MSGP)
{
    const uint32_t id = MsgU32(MPPTR);
    // Ids 0 and 1 are reserved. 0 gives the folder of the last file loaded, which is empty after a
    // memory or pack script. 1 gives the 260-character spare buffer.
    if (id == 0)
        return const_cast<char16_t*>(m_folder.c_str());
    if (id == 1)
        return m_spare;
    // An unopened slot gives kRscBadText, while a known slot with no such item gives an empty
    // text.
    if (!SlotOf(id))
        return const_cast<char16_t*>(kRscBadText);
    uint32_t room;
    void* item = Item(id, &room);
    return item ? item : const_cast<char16_t*>(kEmptyText);
}

void* CRscMgr::OnPtr(MSGP)
{
    uint32_t room;
    void* item = Item(MsgU32(MPPTR), &room);
    // The room check makes sure a whole pointer can be read. memcpy avoids relying on how the
    // bytes are aligned.
    if (!item || room < sizeof(void*))
        return IM_RTN_NULL;
    void* ptr;
    std::memcpy(&ptr, item, sizeof(ptr));
    return ptr;
}

void* CRscMgr::OnAllocData(MSGP)
{
    MPARMPTR(const MSGS_RscAllocData*, m);
    // The block is zeroed, and its address is good until the slot's store grows again.
    return m ? AddItem(m->id, nullptr, m->size, kDataAlign) : IM_RTN_NULL;
}

void* CRscMgr::OnAllocStd()
{
    // The framework's slot, opened for its standard blocks when no script has.
    if (!SlotOf(0)) {
        // OpenSlot moves the current slot and base, so both are saved and restored to leave any
        // parse state as it was.
        const int32_t cur = m_curSlot;
        const uint32_t base = m_baseId;
        OpenSlot(0);
        m_curSlot = cur;
        m_baseId = base;
    }
    // Each call adds fresh zeroed blocks under the same ids, and a failure is not reported.
    AddItem(kRscStdBlock1, nullptr, kStd1Bytes, kDataAlign);
    AddItem(kRscStdBlock2, nullptr, kStd2Bytes, kDataAlign);
    return IM_RTN_NOTHING;
}
