/*
 * Keeps values in two levels of name trees: an outer tree that owns the section trees, and in each
 * section a tree of keys and values. Set creates a missing section on demand, while get and remove
 * look only in a section that already exists. The section and key walks step an integer cursor
 * that the caller keeps between calls. A key walk begins at cursor 0, where the caller's section
 * slot is turned from an owner object into that owner's section tree through the name-tree lookup
 * message.
 */
#include "dictionary/CDictionary.h"

#include <new>

#include "basekit/nametree/INameTree.h"

IDictionary* MakeDictionary(bool ownsValues)
{
    INameTree* sections = MakeObjNameTree();
    if (!sections)
        return nullptr;
    auto* dict = new (std::nothrow) CDictionary(sections, ownsValues);
    if (!dict)
        sections->Release();
    return dict;
}

CDictionary::~CDictionary()
{
    m_sections->Release();
}

void* CDictionary::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DictIsDict: return IM_RTN_TRUE;
    case MSG_DictSet: return OnSet(MPPTR);
    case MSG_DictGet: return OnGet(MPPTR);
    case MSG_DictRemove: return OnRemove(MPPTR);
    case MSG_DictRemoveSection: return OnRemoveSection(MPPTR);
    case MSG_DictNextSection: return OnNextSection(MPPTR);
    case MSG_DictNextKey: return OnNextKey(MPPTR);
    case MSG_NameGet: return OnSectionTree(MPPTR);
    }
    return IM_RTN_IGNORED;
}

INameTree* CDictionary::Section(const char16_t* name)
{
    return name ? static_cast<INameTree*>(m_sections->NameGet(name)) : nullptr;
}

void* CDictionary::OnSet(MSGP)
{
    MPARMPTR(MSGS_DictSet*, m);
    if (!m || !m->section || !m->key)
        return IM_RTN_INVALID;
    INameTree* section = Section(m->section);
    if (!section) {
        // The kind of tree a new section gets follows the ownership flag given when the dictionary
        // was made.
        section = m_ownsValues ? MakeObjNameTree() : MakeNameTree();
        if (!section)
            return IM_RTN_INVALID;
        // The outer tree takes the new section, and the dictionary reaches it only through that
        // tree from here on.
        m_sections->NameSet(m->section, section);
    }
    // Set answers with whatever the section tree returns, so an invalid answer from the tree
    // reaches the caller unchanged.
    return section->NameSet(m->key, m->value);
}

void* CDictionary::OnGet(MSGP)
{
    MPARMPTR(MSGS_DictGet*, m);
    INameTree* section = m && m->key ? Section(m->section) : nullptr;
    return section ? section->NameGet(m->key) : IM_RTN_NULL;
}

void* CDictionary::OnRemove(MSGP)
{
    MPARMPTR(MSGS_DictRemove*, m);
    INameTree* section = m && m->key ? Section(m->section) : nullptr;
    return section ? section->NameRemove(m->key) : IM_RTN_NULL;
}

void* CDictionary::OnRemoveSection(MSGP)
{
    MPARMPTR(const char16_t*, name);
    if (name)
        m_sections->NameRemove(name);
    return IM_RTN_NOTHING;
}

void* CDictionary::OnNextSection(MSGP)
{
    MPARMPTR(MSGS_DictNextSection*, m);
    if (!m || !m->cursor || !m->name)
        return IM_RTN_FALSE;
    // A negative cursor ends the walk at once. Otherwise the cursor is a position in the outer
    // tree: for example, 2 reads the third section and leaves the cursor at 3.
    const int32_t at = *m->cursor;
    *m->name = at >= 0 ? m_sections->NameAt(static_cast<uint32_t>(at)) : nullptr;
    if (!*m->name)
        return IM_RTN_FALSE;
    *m->cursor = at + 1;
    return IM_RTN_TRUE;
}

void* CDictionary::OnNextKey(MSGP)
{
    MPARMPTR(MSGS_DictNextKey*, m);
    if (!m || !m->cursor || !m->section || !m->key || !m->value)
        return IM_RTN_FALSE;
    const int32_t at = *m->cursor;
    // Only the first call of a walk resolves the section. The slot holds an owner, such as this
    // dictionary, and is replaced by that owner's tree named sectionName, so calls at cursor 1, 2
    // and so on reuse that tree.
    if (at == 0) {
        IMObject* owner = *m->section;
        *m->section = owner && m->sectionName
            ? static_cast<IMObject*>(owner->Msg(MSG_NameGet, const_cast<char16_t*>(m->sectionName)))
            : nullptr;
    }
    INameTree* section = AsView<INameTree>(*m->section);
    const char16_t* key = section && at >= 0 ? section->NameAt(static_cast<uint32_t>(at)) : nullptr;
    // At the end of the section, or when the section does not exist, both outputs are cleared and
    // the cursor is left where it was.
    if (!key) {
        *m->key = nullptr;
        *m->value = nullptr;
        return IM_RTN_FALSE;
    }
    *m->key = key;
    *m->value = section->NameValueAt(static_cast<uint32_t>(at));
    *m->cursor = at + 1;
    return IM_RTN_TRUE;
}

// The dictionary answers a name-tree lookup of a section name with that
// section's tree, so that a key walk can begin from the dictionary itself.
void* CDictionary::OnSectionTree(MSGP)
{
    MPARMPTR(const char16_t*, name);
    return Section(name);
}
