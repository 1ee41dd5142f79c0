#pragma once
// The font manager (slot 16): finds a drawing font by its file name or makes
// it, choosing the font kind by the name's extension. Every font ever made
// stays in the manager's list, in load order, the default font first.

#include <cstdint>

#include "basekit/core/MsgVocab.h"

class ILList;
class CGFont;

class CFontMgr : public IMObject {
public:
    CFontMgr();
    ~CFontMgr() override;

    bool IsUsable() const { return m_list != nullptr; }
    ILList* List() { return m_list; }

    void* Msg(MSGDISPATCH) override;

private:
    void* OnLoad(MSGP);
    CGFont* Find(const char16_t* name);
    CGFont* Make(const char16_t* name);

    ILList* m_list = nullptr;
};
