#pragma once
// The resource manager: a byte store and a number index per module slot,
// and the images and data arrays the scripts loaded.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "basekit/core/MsgVocab.h"
#include "basekit/rsc/IRscMgr.h"

class IArray;
class IIndex;

class CRscMgr : public IRscMgr {
public:
    CRscMgr();
    ~CRscMgr() override;

    void* Msg(MSGDISPATCH) override;

private:
    struct Slot {
        IArray* store = nullptr;   // texts and data blocks, appended
        IIndex* index = nullptr;   // number -> offset in the store
    };

    void* OnLoadFile(MSGP);
    void* OnLoadMem(MSGP);
    void* OnParse(MSGP);
    void* OnText(MSGP);
    void* OnPtr(MSGP);
    void* OnAllocData(MSGP);
    void* OnAllocStd();
    void* OnPackOnPack(MSGP);
    void* OnPackOnEntry(MSGP);

    // The whole script; true only when END was reached.
    bool Parse(std::u16string_view text);
    bool OpenSlot(int32_t slot);
    Slot* SlotOf(uint32_t id);
    // Appends bytes at an offset aligned as asked, zero-filled first, and
    // records the number; the address of the item, or null.
    uint8_t* AddItem(uint32_t id, const void* bytes, uint32_t size, uint32_t align);
    bool AddText(uint32_t id, std::u16string_view text);
    bool AddPointer(uint32_t id, void* ptr);
    void* LoadImage(const std::u16string& name);
    IArray* LoadData(const std::u16string& name);
    void* Item(uint32_t id, uint32_t* room);

    Slot m_slots[kRscSlots];
    IArray* m_images;
    std::vector<IArray*> m_dataArrays;
    std::u16string m_folder;
    char16_t m_spare[260] = {};
    // While a parse runs.
    int32_t m_curSlot = -1;
    uint32_t m_baseId = 0;
    const uint8_t* m_curPack = nullptr;
};
