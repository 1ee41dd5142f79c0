/*
 * Maps names, folded for case, to the ids that carry them; Key reuses one string buffer for every
 * look-up, and SameAsFound compares against the last name passed to Add or Find.
 */
#include "tables/CKvwNameIndex.h"

const std::u16string& CKvwNameIndex::Key(const char16_t* name)
{
    m_key.assign(name);
    return m_key;
}

bool CKvwNameIndex::SameAsFound(const char16_t* name) const
{
    return name && kvtext::EqualNoCase(name, m_key);
}

void CKvwNameIndex::Restart()
{
    m_ids.clear();
    m_valid = false;
}

void CKvwNameIndex::Add(const char16_t* name, uint32_t id)
{
    // A null name or a zero id is not indexed.
    if (name && id)
        m_ids[Key(name)].push_back(id);
}

const std::vector<uint32_t>* CKvwNameIndex::Find(const char16_t* name)
{
    if (!name)
        return nullptr;
    auto it = m_ids.find(Key(name));
    return it == m_ids.end() ? nullptr : &it->second;
}
