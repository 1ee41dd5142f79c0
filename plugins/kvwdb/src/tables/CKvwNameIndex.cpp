#include "tables/CKvwNameIndex.h"

const std::u16string& CKvwNameIndex::Key(const char16_t* name)
{
    m_key.clear();
    for (const char16_t* c = name; *c; ++c)
        m_key.push_back(*c >= u'A' && *c <= u'Z' ? static_cast<char16_t>(*c + (u'a' - u'A')) : *c);
    return m_key;
}

void CKvwNameIndex::Restart()
{
    m_ids.clear();
    m_valid = false;
}

void CKvwNameIndex::Add(const char16_t* name, uint32_t id)
{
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
