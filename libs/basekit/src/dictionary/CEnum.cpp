/*
 * Named enumerations. Each one holds two name strings of its own and borrows its names lists and
 * values table by pointer. Index and name lookups are handed to the services object in the global
 * table, which does the search or the text. When the list, the word or that service is missing, a
 * lookup answers null.
 */
#include "dictionary/CEnum.h"

#include <new>

#include "basekit/services/Services.h"
#include "basekit/strings/IStr.h"

IEnum* MakeEnum(const char16_t* name, const char16_t* names, const int32_t* values)
{
    IStr* n = MakeStr(name);
    // Both names start from the same text but are separate strings, and the destructor releases
    // each one.
    IStr* n2 = MakeStr(name);
    CEnum* e = n && n2 ? new (std::nothrow) CEnum(n, n2, names, values) : nullptr;
    // Any string made before a failure is released here, so a null answer leaves no string held.
    if (!e) {
        if (n)
            n->Release();
        if (n2)
            n2->Release();
    }
    return e;
}

CEnum::~CEnum()
{
    m_name->Release();
    m_name2->Release();
}

void* CEnum::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_EnumGetLists: return OnGetLists(MPPTR);
    case MSG_EnumSetLists: return OnSetLists(MPPTR);
    case MSG_EnumName: return const_cast<char16_t*>(m_name->StrText());
    case MSG_EnumIndexOf: return OnIndexOf(m_names, MPPTR);
    case MSG_EnumNameOf: return OnNameOf(m_names, MPPTR);
    case MSG_EnumName2: return const_cast<char16_t*>(m_name2->StrText());
    case MSG_EnumIndexOf2: return OnIndexOf(m_names2, MPPTR);
    case MSG_EnumNameOf2: return OnNameOf(m_names2, MPPTR);
    }
    return IM_RTN_IGNORED;
}

void* CEnum::OnGetLists(MSGP)
{
    MPARMPTR(MSGS_EnumLists*, m);
    if (!m)
        return IM_RTN_NOTHING;
    if (m->names)
        *m->names = m_names;
    if (m->names2)
        *m->names2 = m_names2;
    if (m->values)
        *m->values = m_values;
    return IM_RTN_NOTHING;
}

void* CEnum::OnSetLists(MSGP)
{
    MPARMPTR(MSGS_EnumSetLists*, m);
    if (!m)
        return IM_RTN_NOTHING;
    // The borrowed pointers are replaced exactly as given, nulls included; nothing the pointers
    // reach is copied.
    m_names = m->names;
    m_names2 = m->names2;
    m_values = m->values;
    return IM_RTN_NOTHING;
}

void* CEnum::OnIndexOf(const char16_t* list, MSGP)
{
    MPARMPTR(const char16_t*, word);
    IMObject* svc = pgp[hServices];
    if (!list || !word || !svc)
        return IM_RTN_NULL;
    // The service gets the whole list together with the word, and its answer is returned
    // unchanged.
    MSGS_SvcFindStr m{list, word};
    return svc->Msg(MSG_SvcFindStr, &m);
}

void* CEnum::OnNameOf(const char16_t* list, MSGP)
{
    MPARMINT(value);
    IMObject* svc = pgp[hServices];
    if (!list || !svc)
        return IM_RTN_NULL;
    MSGS_SvcEnumText m{value, m_values, list};
    return svc->Msg(MSG_SvcEnumText, &m);
}
