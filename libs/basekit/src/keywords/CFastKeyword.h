#pragma once
// The keyword recogniser: a ternary search tree over UTF-16 units whose nodes
// lie in one array and link by index, so that a step costs one node visit per
// character and alternative and allocates nothing.

#include "basekit/arrays/IArray.h"
#include "basekit/core/MsgVocab.h"
#include "basekit/keywords/IFastKeyword.h"

// One node, 16 bytes. Index 0 is the root, which is never anyone's next or
// alternative, so a link of 0 means no link. A keyword is a chain of nodes,
// one per character, closed by an end node whose character is 0.
struct FKWNODE {
    uint16_t ch;
    uint16_t kind;    // read from the end node only
    uint32_t next;    // node of the following character
    uint32_t lower;   // alternative for a smaller character
    uint32_t higher;  // alternative for a larger character
};
static_assert(sizeof(FKWNODE) == 16);

class CFastKeyword final : public IFastKeyword {
public:
    // A recogniser that cannot work (no node array) is never handed out.
    static CFastKeyword* Make(uint32_t capacity);
    ~CFastKeyword() override;

    void* Msg(MSGDISPATCH) override;

private:
    explicit CFastKeyword(IArray* nodes);

    void* OnReset();
    void* OnAdd(MSGP);
    void* OnStep(MSGP);
    void* OnAddCpp();

    IArray* m_nodes;
    FKWNODE* m_base = nullptr;   // node storage, taken after each addition
    uint32_t m_count = 0;        // nodes in use, cached with m_base
    uint32_t m_cur = 0;
    bool m_failed = false;
};
