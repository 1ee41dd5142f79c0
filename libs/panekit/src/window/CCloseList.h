#pragma once
// The close list: windows and other objects grouped under a key the caller
// picks, so that a whole group closes at once (every editing dialog opened
// for one object, say). The window manager holds the only one and passes it
// the five group messages unchanged.

#include <cstdint>

#include <basekit.h>

class IArray;

class CCloseList : public IMObject {
public:
    CCloseList();
    ~CCloseList() override;

    void* Msg(MSGDISPATCH) override;

    // Whether the list could make its entry array.
    bool IsMade() const { return m_entries != nullptr; }

private:
    void* OnCloseGroup(MSGP);
    void* OnAdd(MSGP);
    void* OnRemove(MSGP);
    void* OnAddWin(MSGP);
    void* OnRemoveWin(MSGP);

    // The index of the entry {key, object}, or -1.
    int64_t Find(uintptr_t key, IMObject* object);
    bool Add(uintptr_t key, IMObject* object);
    bool Remove(uintptr_t key, IMObject* object);

    IArray* m_entries = nullptr;
};
