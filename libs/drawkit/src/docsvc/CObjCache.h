#pragma once
// The object cache behind IObjCache: a table of item records in an array,
// the packed block while one exists, and the loader of stored blocks.

#include <cstddef>
#include <cstdint>

#include "basekit/core/MsgVocab.h"
#include "docsvc/CPackedStore.h"
#include "drawkit/docsvc/IObjCache.h"

class IArray;
class IStr;
class CBlockReader;
class CBlockWriter;
class CPngWriteMemory;

class CObjCache : public IObjCache, public CPackedStore {
public:
    CObjCache(IMObject* doc, unsigned version);
    ~CObjCache() override;

    bool IsUsable() const { return m_items != nullptr; }
    void* Msg(MSGDISPATCH) override;

private:
    struct Item {
        IMObject* value;   // a string, an image or a byte array, owned
        IStr* key;         // null when the item was added without one
        IStr* name;
        uint32_t a;
        uint32_t b;        // 0: not stored in the file
        uint32_t flags;    // ITEM_UNCLAIMED
    };
    enum : uint32_t { ITEM_UNCLAIMED = 1 };

    void* OnPack();
    void* OnAdd(MSGP);
    void* OnFind(MSGP);
    void* OnGet(MSGP);
    void* OnSetItem(MSGP);
    void* OnGetKey(MSGP);
    void* OnSetKey(MSGP);
    void* OnGetName(MSGP);
    void* OnSetName(MSGP);
    void* OnKeep(MSGP);
    void* OnPostLoad();

    Item* At(uint32_t number);
    uint32_t FindKey(const char16_t* key);
    void ClearTable() override;
    static void ReleaseItem(Item* item);
    bool ReadTable(CBlockReader& in) override;
    bool ReadValue(CBlockReader& in, uint32_t type, IMObject** value);
    void WriteItem(CBlockWriter& out, uint32_t slot, const Item& item, CPngWriteMemory* pngMemory);
    static void SetText(IStr** s, const char16_t* text);
    void ClearUnclaimed(Item* item);

    IMObject* m_doc;
    IArray* m_items;
};
