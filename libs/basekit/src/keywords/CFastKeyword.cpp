/*
 * Builds and runs the keyword recogniser. OnAdd threads each UTF-16 keyword into the node tree,
 * and OnStep then walks that tree one character per message, starting from the node kept in m_cur.
 * A caller sends a reset, then each character of a candidate word, then a 0. Only the 0 step
 * returns the keyword's kind, and after any miss every later step returns nothing until the next
 * reset. OnAddCpp loads the grouped word lists below through the same add path, tagging each list
 * with its kind.
 */
#include "keywords/CFastKeyword.h"

#include <new>

namespace {

constexpr uint32_t kDefaultGrowNodes = 4096;
// Room made before each addition, so that appending a keyword's nodes never
// moves the storage while its links are being written.
constexpr uint32_t kAddReserveNodes = 65536;

struct CppKeywords {
    uint16_t kind;
    const char16_t* const* words;
};

const char16_t* const kInclude[] = {u"#include", nullptr};
const char16_t* const kPreprocessor[] = {
    u"#define", u"#undef", u"#if", u"#else", u"#elif", u"#endif", u"#ifdef", u"#ifndef",
    u"#pragma", u"#error", nullptr};
const char16_t* const kCpp[] = {
    u"unsigned", u"static", u"const", u"int", u"float", u"double", u"char", u"void", u"auto",
    u"bool", u"true", u"false", u"enum", u"extern", u"long", u"short", u"wchar_t", u"struct",
    u"union", u"template", u"typedef", u"sizeof", u"namespace", u"using", u"mutable",
    u"operator", u"register", u"typeid", u"typename", u"try", u"throw", u"catch", u"class",
    u"public", u"private", u"protected", u"friend", u"virtual", u"inline", u"new", u"delete",
    u"this", u"const_cast", u"dynamic_cast", u"reinterpret_cast", u"static_cast", u"explicit",
    u"decltype", u"export", u"if", u"then", u"else", u"do", u"while", u"switch", u"case",
    u"break", u"continue", u"for", u"default", u"goto", u"return", nullptr};
const char16_t* const kMsgMacros[] = {
    u"MSGP", u"MSGDISPATCH", u"MSGID", u"MPPTR", u"MPARMPTR", u"MPARMINT", u"MPARMBOOL",
    u"MPARMPTRV", u"MPARMINTV", u"MPARMBOOLV", u"MRTNVAL", u"MRTNTYPE", u"VOIDP", u"MPTYPE",
    nullptr};
const char16_t* const kMsgResults[] = {
    u"IM_RTN_NOTHING", u"IM_RTN_NULL", u"IM_RTN_IGNORED", u"IM_RTN_INVALID", u"IM_RTN_TRUE",
    u"IM_RTN_FALSE", nullptr};
const char16_t* const kMsgForward[] = {u"MSGFWD", u"MSGFWDBASE", nullptr};
const char16_t* const kObjC[] = {
    u"#import", u"@interface", u"@end", u"@implementation", u"@protocol", u"@synthesize",
    u"@property", u"@private", u"@class", u"@selector", u"@sychronized", u"@protected",
    u"@public", u"@try", u"@throw", u"@catch", u"@finally", u"nil", u"self", u"super", u"id",
    u"boolean_t", u"BOOL", u"YES", u"NO", u"SEL", nullptr};

const CppKeywords kCppTable[] = {
    {FKW_INCLUDE, kInclude},     {FKW_PREPROCESSOR, kPreprocessor}, {FKW_CPP, kCpp},
    {FKW_MSGMACRO, kMsgMacros},  {FKW_MSGRESULT, kMsgResults},      {FKW_MSGFORWARD, kMsgForward},
    {FKW_OBJC, kObjC},
};

} // namespace

CFastKeyword* CFastKeyword::Make(uint32_t capacity)
{
    // A capacity of 0 falls back to kDefaultGrowNodes, and the array is aligned for FKWNODE so
    // that its data can be used as a node pointer.
    IArray* nodes = MakeArray(sizeof(FKWNODE), capacity ? capacity : kDefaultGrowNodes, alignof(FKWNODE));
    if (!nodes)
        return nullptr;
    CFastKeyword* kw = new (std::nothrow) CFastKeyword(nodes);
    // If the object cannot be made, the array is released here, since no destructor will run to
    // release it.
    if (!kw)
        nodes->Release();
    return kw;
}

CFastKeyword::CFastKeyword(IArray* nodes) : m_nodes(nodes) {}

CFastKeyword::~CFastKeyword()
{
    m_nodes->Release();
}

void* CFastKeyword::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_FKwReset: return OnReset();
    case MSG_FKwAdd: return OnAdd(MPPTR);
    case MSG_FKwStep: return OnStep(MPPTR);
    case MSG_FKwAddCpp: return OnAddCpp();
    }
    return IM_RTN_IGNORED;
}

void* CFastKeyword::OnReset()
{
    m_cur = 0;
    m_failed = false;
    return IM_RTN_NOTHING;
}

void* CFastKeyword::OnAdd(MSGP)
{
    MPARMPTR(MSGS_FKwAdd*, pmsg);
    if (!pmsg || !pmsg->keyword)
        return IM_RTN_FALSE;
    const char16_t* word = pmsg->keyword;
    const uint16_t kind = static_cast<uint16_t>(pmsg->kind);

    // Room for the keyword's chain (its units and the end node) in one piece.
    size_t need = 1;
    while (word[need - 1])
        ++need;
    uint32_t reserve = kAddReserveNodes;
    if (need > reserve) {
        if (need > static_cast<size_t>(INT32_MAX) - m_count)
            return IM_RTN_FALSE;
        reserve = static_cast<uint32_t>(need);
    }
    if (!m_nodes->ArrayReserve(static_cast<int32_t>(reserve)))
        return IM_RTN_FALSE;
    // Reserving may move the storage, so the base is taken again after the reservation and before
    // any link is written through it.
    m_base = static_cast<FKWNODE*>(m_nodes->ArrayData());

    // Walk the tree with the keyword, its closing 0 included, until a link is
    // missing; that link then points at the first node appended below.
    const uint32_t n = m_count;
    const char16_t* rest = word;
    if (n != 0) {
        uint32_t i = 0;
        for (;;) {
            FKWNODE& node = m_base[i];
            const char16_t c = *rest;
            if (node.ch == c) {
                if (c == 0)
                    return IM_RTN_FALSE;   // present already, whatever its kind
                i = node.next;
                ++rest;
                continue;
            }
            // A mismatched character goes to the smaller or larger alternative, and a free link
            // there is set to n, the index where the new chain will start. Example: with "if" held
            // in nodes 0 to 2, adding "in" matches 'i' and moves to node 1 ('f'). 'n' is larger
            // and node 1 has no higher link, so that link becomes 3, and 'n' and the end node are
            // appended as nodes 3 and 4.
            uint32_t& link = c < node.ch ? node.lower : node.higher;
            if (link == 0) {
                link = n;
                break;
            }
            i = link;
        }
    }

    size_t chain = 1;
    while (rest[chain - 1])
        ++chain;
    if (!m_nodes->ArrayAddCount(static_cast<int32_t>(chain)))
        return IM_RTN_FALSE;   // cannot happen after the reservation
    // Each appended node's next is the following index; OnStep reads kind only from the end node.
    for (size_t k = 0; k < chain; ++k) {
        const uint32_t index = n + static_cast<uint32_t>(k);
        m_base[index] = FKWNODE{rest[k], kind, index + 1, 0, 0};
    }
    m_count = n + static_cast<uint32_t>(chain);
    return IM_RTN_TRUE;
}

void* CFastKeyword::OnStep(MSGP)
{
    if (m_failed || m_count == 0) {
        m_failed = true;
        return IM_RTN_NOTHING;
    }
    // The character arrives as the value of the pointer parameter itself, not through a pointer to
    // it.
    const char16_t c = static_cast<char16_t>(reinterpret_cast<uintptr_t>(MPPTR));
    const FKWNODE* node = &m_base[m_cur];
    while (node->ch != c) {
        const uint32_t link = c < node->ch ? node->lower : node->higher;
        if (link == 0) {
            m_failed = true;
            return IM_RTN_NOTHING;
        }
        m_cur = link;
        node = &m_base[link];
    }
    if (c != 0) {
        m_cur = node->next;
        return IM_RTN_NOTHING;
    }
    m_failed = true;   // the word is over
    // Only the closing 0 yields a result, so while "int" is stepped, a stored "in" is never
    // reported.
    return MRTNVAL(node->kind);
}

void* CFastKeyword::OnAddCpp()
{
    // Groups are added in table order, and OnAdd refuses a word that is already present, so a word
    // listed twice keeps the kind of its first group.
    for (const CppKeywords& group : kCppTable) {
        for (const char16_t* const* w = group.words; *w; ++w) {
            MSGS_FKwAdd m{*w, group.kind};
            Msg(MSG_FKwAdd, &m);
        }
    }
    return IM_RTN_NOTHING;
}

IFastKeyword* MakeFastKeyword(uint32_t capacity)
{
    return CFastKeyword::Make(capacity);
}
