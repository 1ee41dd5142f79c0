#pragma once
// The slot index behind IIndex: a table of pointers that grows
// geometrically (at least doubling, never by less than its step), and the
// list of objects watching its slots.

#include <cstdint>

#include "basekit/core/MsgVocab.h"
#include "basekit/index/IIndex.h"

class CIndex : public IIndex {
public:
    CIndex(uint32_t slots, uint32_t grow);
    ~CIndex() override;

    bool IsUsable() const { return m_table && m_watchers; }
    void* Msg(MSGDISPATCH) override;

private:
    struct Watch {
        IMObject* watcher;
        uint32_t slot;
        uint32_t mask;
    };

    void* OnGet(MSGP);
    void* OnSet(MSGP);
    void* OnFind(MSGP);
    void* OnRemove(MSGP);
    void* OnClone();
    void* OnClear();
    void* OnAdd(MSGP);
    void* OnReplace(MSGP);
    void* OnSend(MSGP);
    void* OnWatch(MSGP);
    void* OnUnwatch(MSGP);
    void* OnMove(MSGP);
    void* OnSwap(MSGP);

    bool Resize(uint64_t slots);
    bool Hold(uint32_t slot);
    int32_t FindWatch(IMObject* watcher, uint32_t slot) const;
    void Tell(uint32_t first, uint32_t last, uint32_t change);

    void** m_table = nullptr;
    uint32_t m_size = 0;
    uint32_t m_grow;
    IArray* m_watchers;   // Watch records
};
