#pragma once
// The dictionary behind IDictionary: a name tree of sections, each section a
// name tree of keys and values.

#include <cstdint>

#include "basekit/core/MsgVocab.h"
#include "basekit/dictionary/IDictionary.h"

class INameTree;

class CDictionary : public IDictionary {
public:
    CDictionary(INameTree* sections, bool ownsValues) : m_sections(sections), m_ownsValues(ownsValues ? 1 : 0) {}
    ~CDictionary() override;

    void* Msg(MSGDISPATCH) override;

private:
    void* OnSet(MSGP);
    void* OnGet(MSGP);
    void* OnRemove(MSGP);
    void* OnRemoveSection(MSGP);
    void* OnNextSection(MSGP);
    void* OnNextKey(MSGP);
    void* OnSectionTree(MSGP);

    INameTree* Section(const char16_t* name);

    INameTree* m_sections;   // owns the section trees
    uint8_t m_ownsValues;
};
