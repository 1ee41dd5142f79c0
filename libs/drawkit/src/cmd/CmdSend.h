#pragma once
// Small helpers the command engine's sources share: a message to an object
// that may be missing, and the objects of the slots they read.

#include <drawkit.h>

#include <string>

namespace cmdeng {

// Sends to o when it exists; 0 otherwise.
inline void* Send(IMObject* o, uint32_t id, void* parm = nullptr)
{
    return o ? o->Msg(id, parm) : nullptr;
}

inline void* SendSlot(size_t slot, uint32_t id, void* parm = nullptr)
{
    return Send(pgp[slot], id, parm);
}

// The index (from 1) of text in a NUL-separated keyword list, without
// regard to case; 0 when it is not there.
inline uint32_t FindKeyword(const char16_t* list, const char16_t* text)
{
    MSGS_SvcFindStr m{list, text};
    return MsgU32(SendSlot(hServices, MSG_SvcFindStr, &m));
}

// A constant keyword list's answer for the text last looked up in it:
// scripts type the same name line after line, and a list that never
// changes answers the same text the same way. Nothing is kept while there
// is no services object (every look-up answers 0 then).
class KeywordMemo {
public:
    explicit KeywordMemo(const char16_t* list) : m_list(list) {}
    uint32_t Find(const char16_t* text)
    {
        if (m_kept && m_text == text)
            return m_index;
        const uint32_t index = FindKeyword(m_list, text);
        m_kept = pgp[hServices] != nullptr;
        if (m_kept) {
            m_text = text;
            m_index = index;
        }
        return index;
    }

private:
    const char16_t* m_list;
    std::u16string m_text;
    uint32_t m_index = 0;
    bool m_kept = false;
};

// The session record, or null without a session manager.
inline const SESSIONDATA* Session()
{
    return static_cast<const SESSIONDATA*>(SendSlot(hSessionMgr, MSG_SessGetData));
}

// The object under the cursor for a command that picks by pressing: any
// object, none left out. The hit slot names it unreferenced; the entity
// clears the slot when it goes.
inline IMObject* HitUnderCursor(IMObject* cmd)
{
    MSGS_CmdEntOpHitTest q{nullptr, 1};
    pgp[hHitEnt] = static_cast<IMObject*>(cmd->Msg(MSG_CmdEntOpHitTest, &q));
    return pgp[hHitEnt];
}

// A prompt shown as every command shows one when it takes over.
inline void ShowPrompt(const char16_t* text)
{
    CmdMgrFocus();
    CmdMgrPrompt(text);
    CmdMgrUpdate();
}

inline bool ObjActionsOn()
{
    const SESSIONDATA* s = Session();
    return s && s->objActions != 0;
}

// An alert titled with the command-failure text. The title is copied
// first: the alert box makes the resource blocks it fills, which may move
// the texts of the resource manager.
inline void CmdFailAlert(const char16_t* text)
{
    const std::u16string title(RscText(kRscCmdFailTitle));
    MakeDlgAlert(title.c_str(), text, nullptr);
}

}  // namespace cmdeng
