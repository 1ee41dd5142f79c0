#pragma once
// The dictionary: values under a section name and a key, like an INI file
// in memory. Sections and keys are name trees, so names compare without
// regard to case and walk in sorted order.

#include <cstdint>

#include "basekit/core/IMObject.h"

class INameTree;

// Dictionary messages (within the name-tree class 0x2400).
enum : uint32_t {
    MSG_DictIsDict = 0x2464,
    MSG_DictSet = 0x2465,             // MSGS_DictSet*: the section tree's answer to MSG_NameSet
    MSG_DictGet = 0x2466,             // MSGS_DictGet*: the value, or 0
    MSG_DictRemove = 0x2467,          // MSGS_DictGet*: the section tree's answer to MSG_NameRemove
    MSG_DictRemoveSection = 0x2468,   // section name
    MSG_DictNextSection = 0x2469,     // MSGS_DictNextSection*: 1, or 0 past the end
    MSG_DictNextKey = 0x246A,         // MSGS_DictNextKey*: 1, or 0 past the end
};

struct MSGS_DictSet {
    const char16_t* section;
    const char16_t* key;
    void* value;
};

struct MSGS_DictGet {
    const char16_t* section;
    const char16_t* key;
};
using MSGS_DictRemove = MSGS_DictGet;

struct MSGS_DictNextSection {
    int32_t* cursor;
    const char16_t** name;
};

// A walk over the keys of one section. Before the first call *cursor is 0
// and *section is the dictionary itself: at cursor 0 *section is replaced by
// its answer to MSG_NameGet of the section name, which the dictionary gives
// with that section's tree; later calls read that tree. The field holds
// either object, so it is typed as neither view.
struct MSGS_DictNextKey {
    int32_t* cursor;
    IMObject** section;
    const char16_t* sectionName;
    const char16_t** key;
    void** value;
};

class KV_EXPORT IDictionary : public IMObject {
public:
    void* DictSet(const char16_t* section, const char16_t* key, void* value)
    {
        MSGS_DictSet m{section, key, value};
        return Msg(MSG_DictSet, &m);
    }
    void* DictGet(const char16_t* section, const char16_t* key)
    {
        MSGS_DictGet m{section, key};
        return Msg(MSG_DictGet, &m);
    }
    void* DictRemove(const char16_t* section, const char16_t* key)
    {
        MSGS_DictRemove m{section, key};
        return Msg(MSG_DictRemove, &m);
    }
    void DictRemoveSection(const char16_t* section) { Msg(MSG_DictRemoveSection, const_cast<char16_t*>(section)); }
    bool DictNextSection(int32_t* cursor, const char16_t** name)
    {
        MSGS_DictNextSection m{cursor, name};
        return MsgBool(Msg(MSG_DictNextSection, &m));
    }
    bool DictNextKey(int32_t* cursor, IMObject** section, const char16_t* sectionName,
                     const char16_t** key, void** value)
    {
        MSGS_DictNextKey m{cursor, section, sectionName, key, value};
        return MsgBool(Msg(MSG_DictNextKey, &m));
    }
};

// A new empty dictionary, or null. With ownsValues its values are objects
// that it releases when they are replaced or removed, or when it goes.
BASEKIT_API IDictionary* MakeDictionary(bool ownsValues);
