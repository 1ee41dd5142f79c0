#pragma once
// One named enumeration behind IEnum: a name, a second name, two names lists
// and a values table, all kept by pointer.

#include <cstdint>

#include "basekit/core/MsgVocab.h"
#include "basekit/dictionary/IEnum.h"

class IStr;

class CEnum : public IEnum {
public:
    CEnum(IStr* name, IStr* name2, const char16_t* names, const int32_t* values)
        : m_name(name), m_name2(name2), m_names(names), m_names2(names), m_values(values)
    {
    }
    ~CEnum() override;

    void* Msg(MSGDISPATCH) override;

private:
    void* OnGetLists(MSGP);
    void* OnSetLists(MSGP);
    void* OnIndexOf(const char16_t* list, MSGP);
    void* OnNameOf(const char16_t* list, MSGP);

    IStr* m_name;
    IStr* m_name2;
    const char16_t* m_names;
    const char16_t* m_names2;
    const int32_t* m_values;   // null: the values are the positions
};
