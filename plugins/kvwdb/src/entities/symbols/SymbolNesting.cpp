/*
 * Keeps the definitions being entered in a fixed array with a depth count; each entering
 * constructor pushes and its destructor pops, so nesting objects must end in reverse order.
 */
#include "entities/symbols/SymbolNesting.h"

#include <algorithm>
#include <iterator>

namespace {

IMObject* s_way[CSymbolNesting::kDeepest] = {};
size_t s_depth = 0;

} // namespace

bool CSymbolNesting::IsOnTheWay(IMObject* definition)
{
    return std::find(s_way, s_way + s_depth, definition) != s_way + s_depth;
}

CSymbolNesting::CSymbolNesting(IMObject* definition)
{
    if (!definition || s_depth >= std::size(s_way) || IsOnTheWay(definition))
        return;
    s_way[s_depth++] = definition;
    m_entered = true;
}

CSymbolNesting::~CSymbolNesting()
{
    if (m_entered)
        --s_depth;
}
