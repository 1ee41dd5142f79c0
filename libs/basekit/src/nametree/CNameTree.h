#pragma once
// The sorted name tree: every name in one pool of UTF-16 units, and one
// array of fixed entries {value, offset of the name} in name order, so that
// an insertion moves only small records and a lookup is a binary search.

#include <array>
#include <cstdint>
#include <string>

#include "basekit/core/MsgVocab.h"
#include "nametree/CNameStore.h"

class CNameTree : public CNameStore {
public:
    explicit CNameTree(bool ownsValues);
    ~CNameTree() override;

    bool IsUsable() const { return m_pool && m_entries; }

private:
    struct Entry {
        void* value;
        uint32_t offset;   // of the name in the pool, in units
    };

    // The answer of Search: an index, or an index flagged with where a new
    // name would go.
    static constexpr uint32_t kInsertBefore = 0x20000000;
    static constexpr uint32_t kInsertAfter = 0x40000000;
    static constexpr uint32_t kIndexMask = 0x1FFFFFFF;

    void* OnCopy() override;
    void* OnClear() override;
    void* OnRemove(MSGP) override;
    void* OnRemoveAt(MSGP) override;
    void* OnSet(MSGP) override;
    void* OnGet(MSGP) override;
    void* OnOfValue(MSGP) override;
    void* OnValueAt(MSGP) override;
    void* OnAt(MSGP) override;
    void* OnIndexOf(MSGP) override;
    void* OnIndexOfValue(MSGP) override;
    void* OnSetValueAt(MSGP) override;

    uint32_t Search(const char16_t* name);
    uint32_t SearchEntries(const char16_t* name) const;
    void ForgetSearch()
    {
        m_remembered = 0;
        m_nextRecent = 0;
    }
    bool Found(uint32_t where) const { return (where & (kInsertBefore | kInsertAfter)) == 0; }
    Entry* EntryAt(uint32_t index) const;
    const char16_t* NameOf(const Entry* e) const;
    int32_t FirstIndexOfValue(void* value) const;
    bool Insert(uint32_t where, const char16_t* name, void* value);
    void* Replace(Entry* e, void* value);
    void* RemoveAt(uint32_t index);
    void ReleaseValue(void* value);

    IArray* m_pool;      // 2-byte units: every name and its terminator
    IArray* m_entries;   // Entry records in name order
    // The last few names searched for, exactly as given, and their answers:
    // a command line resolves the same few names over and over, taking turns
    // (a command's name, then its requests'). Any change to the entries
    // forgets them all.
    struct Remembered {
        std::u16string name;
        uint32_t where = 0;
    };
    static constexpr uint32_t kRemembered = 4;
    std::array<Remembered, kRemembered> m_recent;
    uint32_t m_remembered = 0;   // how many of m_recent hold an answer
    uint32_t m_nextRecent = 0;   // the one the next new answer takes
    uint8_t m_ownsValues;
};
