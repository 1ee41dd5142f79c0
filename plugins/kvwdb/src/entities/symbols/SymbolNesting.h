#pragma once
// The definitions whose content is being drawn or measured through
// references right now, innermost last. A reference that would enter a
// definition already on the way draws nothing, so a definition that holds
// itself, directly or through other definitions, ends instead of running
// on; and no chain of references goes deeper than the transform stack of a
// drawing engine has levels. Everything runs on the user-interface thread.

#include <cstddef>

#include <drawkit.h>

class CSymbolNesting {
public:
    // Enters the definition for the life of the object; Entered() is false
    // when it is already on the way or the chain is as deep as allowed.
    explicit CSymbolNesting(IMObject* definition);
    ~CSymbolNesting();
    CSymbolNesting(const CSymbolNesting&) = delete;
    CSymbolNesting& operator=(const CSymbolNesting&) = delete;

    bool Entered() const { return m_entered; }
    static bool IsOnTheWay(IMObject* definition);

    // One level of the engine's stack is the drawing's own.
    static constexpr size_t kDeepest = kTMStackLevels - 1;

private:
    bool m_entered = false;
};
