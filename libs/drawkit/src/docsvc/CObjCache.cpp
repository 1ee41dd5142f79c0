#include "docsvc/CObjCache.h"

#include <cstring>
#include <new>

#include "basekit/arrays/IArray.h"
#include "basekit/imagefiles/CPngWriteMemory.h"
#include "basekit/imagefiles/ImageFiles.h"
#include "basekit/images/IImage.h"
#include "basekit/strings/IStr.h"
#include "basekit/system/ISystem.h"
#include "basekit/tree/IDbObject.h"
#include "docsvc/MakeUsable.h"
#include "drawkit/docsvc/CBlockReader.h"
#include "drawkit/docsvc/CBlockWriter.h"

namespace {

constexpr uint32_t kItemsReserved = 64;
constexpr uint32_t kItemsGrow = 4;
constexpr size_t kHeaderBytes = 16;
constexpr size_t kStoredOffset = 12;
// The least a stored record takes: slot index, two empty texts, a, b, type.
constexpr size_t kMinRecordBytes = 4 + 2 + 2 + 4 + 4 + 4;
// A slot costs memory but no block bytes; a damaged count must not ask for
// more slots than any drawing holds.
constexpr uint32_t kMaxSlots = 1u << 20;
// A byte array's flat image: a 2-byte tag, then count and element size
// among four 32-bit words.
constexpr size_t kFlatHeaderBytes = 18;
constexpr size_t kFlatCountOffset = 2;
constexpr size_t kFlatElemOffset = 6;

} // namespace

IObjCache* MakeObjCache(IMObject* doc, unsigned version)
{
    return MakeIfUsable<CObjCache>(doc, version);
}

bool ObjCacheLoadBlock(IObjCache* cache, const uint8_t* block, size_t size)
{
    auto* own = dynamic_cast<CObjCache*>(cache);
    return own && own->LoadBlock(block, size);
}

CObjCache::CObjCache(IMObject* doc, unsigned version)
    : CPackedStore(kHeaderBytes, version), m_doc(doc),
      m_items(MakeArray(sizeof(Item), kItemsGrow, alignof(Item)))
{
    if (m_items)
        m_items->ArrayReserve(kItemsReserved);
}

CObjCache::~CObjCache()
{
    if (m_items) {
        ClearTable();
        m_items->Release();
    }
}

void* CObjCache::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_ObjCacheLoad: return OnLoadMsg(static_cast<const uint8_t*>(MPPTR));
    case MSG_ObjCachePack: return OnPack();
    case MSG_ObjCacheSave: return OnSaveMsg(static_cast<uint8_t*>(MPPTR));
    case MSG_ObjCacheAdd: return OnAdd(MPPTR);
    case MSG_ObjCacheFind: return OnFind(MPPTR);
    case MSG_ObjCacheGet: return OnGet(MPPTR);
    case MSG_ObjCacheSetItem: return OnSetItem(MPPTR);
    case MSG_ObjCacheGetKey: return OnGetKey(MPPTR);
    case MSG_ObjCacheSetKey: return OnSetKey(MPPTR);
    case MSG_ObjCacheGetName: return OnGetName(MPPTR);
    case MSG_ObjCacheSetName: return OnSetName(MPPTR);
    case MSG_ObjCacheKeep: return OnKeep(MPPTR);
    case MSG_DocPostLoad: return OnPostLoad();
    case MSG_DbOType: return MRTNVAL(kObjKindObjCache);
    }
    return IM_RTN_IGNORED;
}

// --- the table ---------------------------------------------------------------------

CObjCache::Item* CObjCache::At(uint32_t number)
{
    if (number == 0)
        return nullptr;
    return static_cast<Item*>(m_items->ArrayAt(number - 1));
}

void CObjCache::ReleaseItem(Item* item)
{
    if (item->value)
        item->value->Release();
    if (item->key)
        item->key->Release();
    if (item->name)
        item->name->Release();
    *item = Item{};
}

void CObjCache::ClearTable()
{
    uint32_t n = m_items->ArrayCount();
    for (uint32_t i = 0; i < n; ++i)
        ReleaseItem(static_cast<Item*>(m_items->ArrayAt(i)));
    m_items->ArrayClear();
}

void CObjCache::SetText(IStr** s, const char16_t* text)
{
    if (!*s)
        *s = MakeStr(text ? text : u"");
    else
        (*s)->StrSet(text);
}

// An item that is found or set is in use, whatever the claim pass decided.
void CObjCache::ClearUnclaimed(Item* item)
{
    if (item->flags & ITEM_UNCLAIMED) {
        item->flags &= ~ITEM_UNCLAIMED;
        m_packed.Drop();
    }
}

uint32_t CObjCache::FindKey(const char16_t* key)
{
    if (!key)
        return 0;
    uint32_t n = m_items->ArrayCount();
    for (uint32_t i = 0; i < n; ++i) {
        auto* item = static_cast<Item*>(m_items->ArrayAt(i));
        if (item->key && item->key->StrCompareNoCase(key) == 0)
            return i + 1;
    }
    return 0;
}

void* CObjCache::OnAdd(MSGP)
{
    MPARMPTR(MSGS_ObjCacheAdd*, m);
    if (!m)
        return IM_RTN_NULL;
    // A shared key answers the item that has it; the caller keeps its value.
    if (uint32_t found = FindKey(m->key)) {
        ClearUnclaimed(At(found));
        return MRTNVAL(found);
    }
    Item item{m->value, m->key ? MakeStr(m->key) : nullptr, m->name ? MakeStr(m->name) : nullptr, m->a, m->b, 0};
    if (!m_items->ArrayAppend(&item, 1)) {
        ReleaseItem(&item);
        return IM_RTN_NULL;
    }
    m_packed.Drop();
    return MRTNVAL(m_items->ArrayCount());
}

void* CObjCache::OnFind(MSGP)
{
    MPARMPTR(const char16_t*, key);
    return MRTNVAL(FindKey(key));
}

void* CObjCache::OnGet(MSGP)
{
    Item* item = At(MsgU32(MPPTR));
    return item ? item->value : IM_RTN_NULL;
}

void* CObjCache::OnSetItem(MSGP)
{
    MPARMPTR(MSGS_ObjCacheSetItem*, m);
    Item* item = m ? At(m->number) : nullptr;
    if (!item)
        return IM_RTN_NOTHING;
    // The cache owns its values: the one replaced is released. Handing back
    // the value the item already holds changes nothing.
    if (item->value != m->value) {
        if (item->value)
            item->value->Release();
        item->value = m->value;
    }
    if (m->a != kObjCacheKeepWord)
        item->a = m->a;
    if (m->b != kObjCacheKeepWord)
        item->b = m->b;
    if (!item->key)
        item->key = MakeStr(u"");
    if (!item->name)
        item->name = MakeStr(u"");
    item->flags &= ~ITEM_UNCLAIMED;
    m_packed.Drop();
    return IM_RTN_NOTHING;
}

void* CObjCache::OnGetKey(MSGP)
{
    MPARMPTR(const uint32_t*, number);
    Item* item = number ? At(*number) : nullptr;
    return item && item->key ? const_cast<char16_t*>(item->key->StrText()) : IM_RTN_NULL;
}

void* CObjCache::OnSetKey(MSGP)
{
    MPARMPTR(MSGS_ObjCacheSetText*, m);
    Item* item = m ? At(m->number) : nullptr;
    if (item) {
        SetText(&item->key, m->text);
        m_packed.Drop();
    }
    return IM_RTN_NOTHING;
}

void* CObjCache::OnGetName(MSGP)
{
    Item* item = At(MsgU32(MPPTR));
    return item && item->name ? const_cast<char16_t*>(item->name->StrText()) : IM_RTN_NULL;
}

void* CObjCache::OnSetName(MSGP)
{
    MPARMPTR(MSGS_ObjCacheSetText*, m);
    Item* item = m ? At(m->number) : nullptr;
    if (item) {
        SetText(&item->name, m->text);
        m_packed.Drop();
    }
    return IM_RTN_NOTHING;
}

void* CObjCache::OnKeep(MSGP)
{
    MPARMPTR(const uint32_t*, number);
    if (Item* item = number ? At(*number) : nullptr)
        ClearUnclaimed(item);
    return IM_RTN_NOTHING;
}

// After a file is read every item is unclaimed until an object of the
// document answers the claim broadcast by keeping it.
void* CObjCache::OnPostLoad()
{
    uint32_t n = m_items->ArrayCount();
    for (uint32_t i = 0; i < n; ++i)
        static_cast<Item*>(m_items->ArrayAt(i))->flags |= ITEM_UNCLAIMED;
    m_packed.Drop();
    if (m_doc) {
        MSGS_DbSendAll m{MSG_ObjCacheClaim, nullptr};
        m_doc->Msg(MSG_DbSendAll, &m);
    }
    return IM_RTN_NOTHING;
}

// --- packing -------------------------------------------------------------------------

void* CObjCache::OnPack()
{
    if (m_packed.Has())
        return MRTNVAL(m_packed.Size());
    CBlockWriter out;
    uint32_t n = m_items->ArrayCount();
    PutHeader(out, n);
    out.Put32(0);   // stored count, patched below
    uint32_t stored = 0;
    // Images are written one after another: the PNG writer keeps its
    // working memory between them.
    CPngWriteMemory pngMemory;
    for (uint32_t i = 0; i < n; ++i) {
        auto* item = static_cast<Item*>(m_items->ArrayAt(i));
        item->flags &= ITEM_UNCLAIMED;
        if (item->b == 0 || (item->flags & ITEM_UNCLAIMED))
            continue;
        WriteItem(out, i, *item, &pngMemory);
        ++stored;
    }
    if (!out.Ok())
        return IM_RTN_NULL;
    out.Patch32(kStoredOffset, stored);
    return MRTNVAL(m_packed.Take(out));
}

void CObjCache::WriteItem(CBlockWriter& out, uint32_t slot, const Item& item, CPngWriteMemory* pngMemory)
{
    out.Put32(slot);
    out.PutText(item.key);
    out.PutText(item.name);
    out.Put32(item.a);
    out.Put32(item.b);
    DATATYPE type = item.value ? item.value->ObjDType() : DT_NONE;
    if (type == DT_STRING) {
        if (auto* s = dynamic_cast<IStr*>(item.value)) {
            out.Put32(DT_STRING);
            out.PutText(s);
            return;
        }
    } else if (type == DT_IMAGE) {
        auto* image = dynamic_cast<IImage*>(item.value);
        void* png = nullptr;
        uint32_t bytes = image ? SavePngMemWith(image, &png, pngMemory) : 0;
        if (png && bytes) {
            out.Put32(DT_IMAGE);
            out.Put32(0);
            out.Put32(bytes);
            out.PutBytes(png, bytes);
        }
        if (png)
            SysFree(png);
        if (bytes)
            return;
    } else if (type == DT_ARRAY) {
        if (auto* array = dynamic_cast<IArray*>(item.value)) {
            uint32_t flat = array->ArrayFlatSize();
            out.Put32(DT_ARRAY);
            if (uint8_t* p = out.Reserve(flat))
                array->ArraySaveFlat(&p);
            return;
        }
    }
    // A value that cannot be written is stored as none, so the block stays readable.
    out.Put32(DT_NONE);
}

// --- loading -------------------------------------------------------------------------

bool CObjCache::ReadTable(CBlockReader& in)
{
    in.Get32();   // size, checked by the caller
    in.Get16();   // version, not compared
    in.Get16();
    uint32_t slots = in.Get32();
    uint32_t stored = in.Get32();
    if (uint64_t{stored} * kMinRecordBytes > in.Left())
        return false;
    if (slots <= 1)
        slots = stored;
    if (slots > kMaxSlots)
        return false;
    m_items->ArraySetCount(slots);
    if (m_items->ArrayCount() != slots)
        return false;
    std::memset(m_items->ArrayData(), 0, size_t{slots} * sizeof(Item));
    for (uint32_t r = 0; r < stored; ++r) {
        Item item{};
        uint32_t slot = in.Get32();
        item.key = in.Text();
        item.name = in.Text();
        item.a = in.Get32();
        item.b = in.Get32();
        uint32_t type = in.Get32();
        bool ok = in.Ok() && ReadValue(in, type, &item.value);
        Item* target = ok ? static_cast<Item*>(m_items->ArrayAt(slot)) : nullptr;
        if (!target) {
            // A record outside the table is read and dropped.
            ReleaseItem(&item);
            if (!ok)
                return false;
            continue;
        }
        ReleaseItem(target);
        *target = item;
    }
    return in.Ok();
}

bool CObjCache::ReadValue(CBlockReader& in, uint32_t type, IMObject** value)
{
    switch (type) {
    case DT_STRING:
        *value = in.Text();
        return *value != nullptr;
    case DT_IMAGE: {
        in.Get32();
        uint32_t n = in.Get32();
        const uint8_t* png = in.Bytes(n);
        *value = png ? LoadPngMem(png, n) : nullptr;
        return *value != nullptr;
    }
    case DT_ARRAY: {
        const uint8_t* head = in.Bytes(kFlatHeaderBytes);
        if (!head)
            return false;
        uint64_t body = uint64_t{ReadLE32(head + kFlatCountOffset)} * ReadLE32(head + kFlatElemOffset);
        if (body > in.Left())
            return false;
        const uint8_t* p = head;
        const uint8_t* end = head + kFlatHeaderBytes + body;
        IArray* array = MakeArray(uint32_t{0});
        if (!array)
            return false;
        *value = array;
        if (!array->ArrayLoadFlat(&p) || p != end)
            return false;
        in.Bytes(static_cast<size_t>(body));
        return true;
    }
    }
    return true;   // any other type carries no value
}
