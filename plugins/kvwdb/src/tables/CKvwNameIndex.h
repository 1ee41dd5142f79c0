#pragma once
// The names of a table's entries, compared without regard to case (ASCII
// letters only, as every name comparison of the tables folds), each with
// the ids of the entries that carry it in list order. The table fills it
// from its sub-list when it is asked while not valid, and marks it not valid
// whenever an entry joins, leaves, moves, is read or is renamed.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "basekit/strings/NoCase.h"

class CKvwNameIndex {
public:
    bool Valid() const { return m_valid; }
    void Invalidate() { m_valid = false; }
    // Empties the index; it is valid again once the table has added every entry.
    void Restart();
    void Add(const char16_t* name, uint32_t id);
    void SetValid() { m_valid = true; }
    // The ids of the entries named `name` ignoring case, in list order, or null.
    const std::vector<uint32_t>* Find(const char16_t* name);
    // Whether `name` equals, ignoring case, the name of the last Find.
    bool SameAsFound(const char16_t* name) const;

private:
    // Copies into m_key, which keeps its buffer from one look-up to the next.
    const std::u16string& Key(const char16_t* name);

    std::unordered_map<std::u16string, std::vector<uint32_t>, kvtext::NoCaseHash, kvtext::EqualNoCaseTo> m_ids;
    std::u16string m_key;
    bool m_valid = false;
};
