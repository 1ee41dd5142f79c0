/*
 * Tests a script text against an object's keyword list, through the string service when there is
 * one.
 */
#include "base/KvwKeyword.h"

#include <drawkit.h>

bool KvwIsKeyword(const char16_t* keywords, const char16_t* text)
{
    if (!keywords || !text)
        return false;
    MSGS_SvcFindStr m{keywords, text};
    if (IMObject* svc = pgp ? pgp[hServices] : nullptr)
        return MsgU32(svc->Msg(MSG_SvcFindStr, &m)) != 0;
    // Without the service, only a case-insensitive match with the whole list counts.
    ObjRef<IStr> s(MakeStr(text));
    return s && s->StrCompareNoCase(keywords) == 0;
}
