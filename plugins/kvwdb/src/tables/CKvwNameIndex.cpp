#include "tables/CKvwNameIndex.h"

namespace {

char16_t Folded(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + (u'a' - u'A')) : c;
}

} // namespace

const std::u16string& CKvwNameIndex::Key(const char16_t* name)
{
    m_key.clear();
    for (const char16_t* c = name; *c; ++c)
        m_key.push_back(Folded(*c));
    return m_key;
}

bool CKvwNameIndex::SameAsFound(const char16_t* name) const
{
    if (!name)
        return false;
    size_t i = 0;
    for (; name[i]; ++i)
        if (i >= m_key.size() || Folded(name[i]) != m_key[i])
            return false;
    return i == m_key.size();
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
