/*
 * Keeps an array of PACKREC records, one per pack block, and answers the pack messages routed by
 * Msg. Records come from the linked-pack table at construction, from whole files read into memory,
 * or from caller memory. Each record holds the pointer past the block's magic, the block size, the
 * owner kind and a short name. Look-ups pick packs by case-insensitive name or wildcard pattern,
 * then walk their entries with PackWalker bounded by the record's size.
 */
#include "packs/CPackMgr.h"

#include <algorithm>
#include <string>

#include "basekit/arrays/IArray.h"
#include "basekit/imagefiles/ImageFiles.h"
#include "basekit/images/IImage.h"
#include "basekit/services/Services.h"
#include "basekit/system/ISystem.h"
#include "hostkit/Modules.h"
#include "hostkit/Utf.h"
#include "packs/PackRscTable.h"
#include "packs/PackWalker.h"
#include "strings/SvcCall.h"

namespace {

constexpr uint32_t kPackArrayGrow = 64;
constexpr char16_t kMemPackName[] = u"packrsc";

bool NameMatches(const char16_t* pattern, const char16_t* name)
{
    // A null pattern matches every name.
    if (!pattern)
        return true;
    MSGS_SvcWildMatch m{pattern, name};
    return MsgBool(SvcCall(MSG_SvcWildMatch, &m));
}

bool SameName(const char16_t* a, const char16_t* b)
{
    MSGS_SvcWCmpI m{a, b};
    return MsgI32(SvcCall(MSG_SvcWCmpI, &m)) == 0;
}

void StoreSize(uint32_t* out, uint32_t size)
{
    if (out)
        *out = size;
}

} // namespace

IPackMgr* MakePackMgr()
{
    // A manager without its pack array is released at once, and nullptr is returned.
    auto* mgr = new CPackMgr();
    if (!mgr->PackArray()) {
        mgr->Release();
        return nullptr;
    }
    return mgr;
}

CPackMgr::CPackMgr() : m_packs(MakeArray(sizeof(PACKREC), kPackArrayGrow, alignof(PACKREC)))
{
    if (!m_packs)
        return;
    for (const PackRscEntry& e : LinkedPacks()) {
        // Each linked pack is owned by the module its block lies in; AddPack leaves out blocks
        // without the pack magic.
        const auto owner = reinterpret_cast<uintptr_t>(hk::ModuleOfAddress(e.block));
        AddPack(e.block, e.size, owner, e.name.c_str(), static_cast<uint32_t>(e.name.size()));
    }
}

CPackMgr::~CPackMgr()
{
    if (m_packs) {
        const uint32_t n = Count();
        for (uint32_t i = 0; i < n; ++i) {
            PACKREC* rec = At(i);
            // Only blocks read from files belong to the manager; rec->first lies kPackMagicSize
            // bytes past the start of the allocation, so that start is what gets freed.
            if (rec->owner == kPackOwnerFile)
                SysFree(const_cast<uint8_t*>(rec->first - kPackMagicSize));
        }
        m_packs->Release();
    }
    if (pgp[hPackMgr] == this)
        pgp[hPackMgr] = nullptr;
}

void* CPackMgr::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_PackArray: return m_packs;
    case MSG_PackAddFile: return OnAddFile(MPPTR);
    case MSG_PackAddMem: return OnAddMem(MPPTR);
    case MSG_PackFind: return OnFind(MPPTR);
    case MSG_PackForEach: return OnForEach(MPPTR);
    case MSG_PackFindEntry: return OnFindEntry(MPPTR);
    case MSG_PackEnumEntries: return OnEnumEntries(MPPTR);
    case MSG_PackFindAll: return OnFindAll(MPPTR);
    case MSG_PackLoadImage: return OnLoadImage(MPPTR);
    }
    return IM_RTN_IGNORED;
}

uint32_t CPackMgr::Count()
{
    return m_packs->ArrayCount();
}

PACKREC* CPackMgr::At(uint32_t index)
{
    return static_cast<PACKREC*>(m_packs->ArrayAt(index));
}

bool CPackMgr::AddPack(const uint8_t* block, uint32_t size, uintptr_t owner, const char16_t* name, uint32_t nameLength)
{
    // A block that is no pack is refused before anything walks it.
    if (!PackWalker::HasMagic(block, size))
        return false;
    PACKREC rec{};
    rec.first = block + kPackMagicSize;
    rec.owner = owner;
    rec.size = size;
    // Names longer than kPackNameMax - 1 units are cut short, and the stored name is always
    // terminated.
    const uint32_t n = std::min<uint32_t>(nameLength, kPackNameMax - 1);
    std::copy(name, name + n, rec.name);
    rec.name[n] = 0;
    // This fails when the array cannot grow, and the caller then still owns the block.
    return m_packs->ArrayAppend(&rec, 1) != nullptr;
}

// Matches only the exact first-entry pointer that OnFind and OnForEach hand out, not a pointer
// anywhere else inside a pack.
const PACKREC* CPackMgr::RecordOf(const uint8_t* first)
{
    const uint32_t n = Count();
    for (uint32_t i = 0; i < n; ++i) {
        if (At(i)->first == first)
            return At(i);
    }
    return nullptr;
}

void* CPackMgr::OnAddFile(MSGP)
{
    MPARMPTR(const char16_t*, path);
    void* data = nullptr;
    uint32_t size = 0;
    if (!path || !SvcReadFile(path, &data, &size) || !data)
        return IM_RTN_FALSE;
    // The pack is named after the file without its folder and extension.
    const auto* name = static_cast<const char16_t*>(SvcCall(MSG_SvcFileName, const_cast<char16_t*>(path)));
    const auto* ext = static_cast<const char16_t*>(SvcCall(MSG_SvcFileExt, const_cast<char16_t*>(name)));
    const auto nameLength = static_cast<uint32_t>(ext - name);
    // A refused block has no record to free it later, so it is freed here.
    if (!AddPack(static_cast<const uint8_t*>(data), size, kPackOwnerFile, name, nameLength)) {
        SysFree(data);
        return IM_RTN_FALSE;
    }
    return IM_RTN_TRUE;
}

void* CPackMgr::OnAddMem(MSGP)
{
    MPARMPTR(const MSGS_PackAddMem*, m);
    if (!m)
        return IM_RTN_FALSE;
    const auto* block = static_cast<const uint8_t*>(m->block);
    // Halving the literal's byte size and subtracting the terminator gives 7 units; the block
    // stays the caller's and is never freed here.
    return MRTNVAL(AddPack(block, m->size, kPackOwnerMemory, kMemPackName, sizeof(kMemPackName) / 2 - 1));
}

void* CPackMgr::OnFind(MSGP)
{
    MPARMPTR(const MSGS_PackFind*, m);
    if (!m)
        return IM_RTN_NULL;
    const uint32_t n = Count();
    for (uint32_t i = 0; i < n; ++i) {
        const PACKREC* rec = At(i);
        // The first record in array order with that name, compared without regard to case, wins. A
        // null name matches nothing and answers 0. The size given is the whole block's, magic
        // included.
        if (m->name && SameName(rec->name, m->name)) {
            StoreSize(m->size, rec->size);
            return const_cast<uint8_t*>(rec->first);
        }
    }
    StoreSize(m->size, 0);
    return IM_RTN_NULL;
}

void* CPackMgr::OnForEach(MSGP)
{
    MPARMPTR(const MSGS_PackForEach*, m);
    if (!m || !m->receiver)
        return IM_RTN_NOTHING;
    // By index: a receiver may add packs, which moves the array.
    for (uint32_t i = 0; i < Count(); ++i) {
        const PACKREC* rec = At(i);
        if (NameMatches(m->pattern, rec->name))
            m->receiver->Msg(m->msg, const_cast<uint8_t*>(rec->first));
    }
    return IM_RTN_NOTHING;
}

const void* CPackMgr::FindIn(const PACKREC* rec, const char16_t* name, uint32_t* size)
{
    if (rec && name) {
        // The walk is bounded by the record's size measured from the block start, not by anything
        // the pack claims.
        PackWalker walk(rec->first, rec->first - kPackMagicSize + rec->size);
        PackEntry e;
        while (walk.Next(&e)) {
            const std::u16string entryName = hk::Utf8ToUtf16(e.name);
            if (SameName(entryName.c_str(), name)) {
                // Entry names are UTF-8 and are compared after conversion; the first match in pack
                // order wins.
                StoreSize(size, e.storedSize);
                return e.data;
            }
        }
    }
    StoreSize(size, 0);
    return nullptr;
}

void* CPackMgr::OnFindEntry(MSGP)
{
    MPARMPTR(const MSGS_PackFindEntry*, m);
    if (!m)
        return IM_RTN_NULL;
    // Only a pack the manager knows can be walked: its record gives the bound.
    return const_cast<void*>(FindIn(RecordOf(m->pack), m->name, m->size));
}

void* CPackMgr::OnEnumEntries(MSGP)
{
    MPARMPTR(const MSGS_PackEnumEntries*, m);
    if (!m || !m->receiver)
        return IM_RTN_NOTHING;
    const PACKREC* rec = RecordOf(m->pack);
    if (!rec)
        return IM_RTN_NOTHING;
    PackWalker walk(rec->first, rec->first - kPackMagicSize + rec->size);
    PackEntry e;
    while (walk.Next(&e)) {
        if (!NameMatches(m->pattern, hk::Utf8ToUtf16(e.name).c_str()))
            continue;
        MSGS_PackOnEntry entry{m->pack, e.data, e.storedSize, e.unpackedSize};
        // entry lives on the stack, so its fields hold only during this call.
        m->receiver->Msg(MSG_PackOnEntry, &entry);
    }
    return IM_RTN_NOTHING;
}

void* CPackMgr::OnFindAll(MSGP)
{
    MPARMPTR(const MSGS_PackFindAll*, m);
    if (!m)
        return IM_RTN_NULL;
    const uint32_t n = Count();
    for (uint32_t i = 0; i < n; ++i) {
        const PACKREC* rec = At(i);
        // Packs are tried in the order they were added, so an entry in an earlier pack hides one
        // of the same name in a later pack.
        if (!NameMatches(m->packPattern, rec->name))
            continue;
        if (const void* data = FindIn(rec, m->name, m->size))
            return const_cast<void*>(data);
    }
    StoreSize(m->size, 0);
    return IM_RTN_NULL;
}

void* CPackMgr::OnLoadImage(MSGP)
{
    MPARMPTR(const MSGS_PackLoadImage*, m);
    if (!m)
        return IM_RTN_NULL;
    uint32_t size = 0;
    MSGS_PackFindAll find{m->packPattern, m->name, &size};
    const void* data = OnFindAll(&find);
    if (!data)
        return IM_RTN_NULL;
    // The entry's stored bytes and size go to LoadImgFromMem, together with the entry name.
    return LoadImgFromMem(m->name, data, size);
}
