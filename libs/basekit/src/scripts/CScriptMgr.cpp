/*
 * Plays scripts as a stack of texts, one character per send, into a target. That target is the set
 * target, else the command manager, else the manager itself, which then collects lines for the
 * application. Each Push posts a step. OnStep reads the top script until the stack empties, a
 * pause marker is met or escape is pending. A pause holds playing until OnContinue posts the next
 * step. Variables live in a name tree of IStr values, and OnGoto moves the top script to a label
 * line. The flags m_quoted and m_skipLine belong to the top script and are reset when it is
 * dropped or jumped.
 */
#include "scripts/CScriptMgr.h"

#include "basekit/nametree/INameTree.h"
#include "basekit/queue/IMsgQueue.h"
#include "basekit/services/Services.h"
#include "basekit/strings/IStr.h"
#include "basekit/strings/NoCase.h"
#include "services/SvcText.h"
#include "strings/SvcCall.h"

namespace {

// Characters past this length are dropped until the next Enter.
constexpr size_t kLineMax = 255;
constexpr char16_t kPauseKey[] = u"^D";
constexpr char16_t kLiveKey[] = u"$(LIVE";

} // namespace

IScriptMgr* MakeScriptMgr()
{
    return new CScriptMgr();
}

CScriptMgr::CScriptMgr() : m_vars(MakeObjNameTree()), m_prompt(MakeStr()) {}

CScriptMgr::~CScriptMgr()
{
    // A step still waiting in the main queue must not reach this object.
    if (auto* mq = GPObj<IMsgQueue>(hMsgQueue))
        mq->MQCancel(this, MSG_ScriptStep);
    for (Script& s : m_stack)
        s.text->Release();
    if (m_vars)
        m_vars->Release();
    EndPause();
    if (m_prompt)
        m_prompt->Release();
    if (pgp[hScriptMgr] == this)
        pgp[hScriptMgr] = nullptr;
}

void* CScriptMgr::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_ScriptRunText: return OnRunText(MPPTR);
    case MSG_ScriptRunFile: return OnRunFile(MPPTR);
    case MSG_ScriptEndStmt: return OnEndStmt();
    case MSG_ScriptStep: return OnStep();
    case MSG_ScriptIsRunning: return MRTNVAL(!m_stack.empty());
    case MSG_ScriptChar: return OnChar(MPPTR);
    case MSG_ScriptSetTarget: m_target = static_cast<IMObject*>(MPPTR); return IM_RTN_NOTHING;
    case MSG_ScriptContinue: return OnContinue();
    case MSG_ScriptHold: m_hold = MsgBool(MPPTR); return IM_RTN_NOTHING;
    case MSG_ScriptPop: Drop(); return IM_RTN_NOTHING;
    case MSG_ScriptAbortAll: DropAll(); return IM_RTN_NOTHING;
    case MSG_ScriptSetVar: return OnSetVar(MPPTR);
    case MSG_ScriptGetVar: return m_vars ? m_vars->NameGet(static_cast<const char16_t*>(MPPTR)) : IM_RTN_NULL;
    case MSG_ScriptClearVars: if (m_vars) m_vars->NameClear(); return IM_RTN_NOTHING;
    case MSG_ScriptExpandVars: return OnExpandVars(MPPTR);
    case MSG_ScriptVarTree: return m_vars;
    case MSG_ScriptGoto: return OnGoto(MPPTR);
    case MSG_ScriptSetRaw: m_raw = MsgBool(MPPTR); return IM_RTN_NOTHING;
    }
    return IM_RTN_IGNORED;
}

// ---- The stack ---------------------------------------------------------------

void CScriptMgr::Push(IStr* text)
{
    // Push takes ownership of the text. When the stack is full, the text is released and nothing
    // runs.
    if (m_stack.size() >= kScriptStackMax) {
        text->Release();
        return;
    }
    if (IMObject* cmd = pgp[hCmdMgr])
        cmd->Msg(MSG_ScriptStarted, nullptr);
    m_stack.push_back(Script{text, 0});
    // A line half-collected by OnChar is discarded when a new script starts.
    m_line.clear();
    PostStep();
}

void CScriptMgr::PostStep()
{
    if (auto* mq = GPObj<IMsgQueue>(hMsgQueue))
        mq->MQPost(this, MSG_ScriptStep);
    else
        OnStep();   // no queue to wait in: play at once
}

void CScriptMgr::Drop()
{
    if (m_stack.empty())
        return;
    m_stack.back().text->Release();
    m_stack.pop_back();
    // Quote and skip states belong to the dropped text, so the outer script resumes clean.
    m_quoted = false;
    m_skipLine = false;
}

void CScriptMgr::DropAll()
{
    while (!m_stack.empty())
        Drop();
}

void* CScriptMgr::OnRunText(MSGP)
{
    MPARMPTR(const char16_t*, text);
    if (!text || !*text)
        return IM_RTN_NOTHING;
    if (IStr* copy = MakeStr(text))
        Push(copy);
    return IM_RTN_NOTHING;
}

void* CScriptMgr::OnRunFile(MSGP)
{
    MPARMPTR(const char16_t*, path);
    auto* text = path ? static_cast<IStr*>(SvcCall(MSG_SvcReadText, const_cast<char16_t*>(path))) : nullptr;
    if (!text)
        return IM_RTN_FALSE;
    Push(text);
    return IM_RTN_TRUE;
}

void* CScriptMgr::OnEndStmt()
{
    // While paused, the end of a statement goes straight to the last step's target as Enter
    // instead of queueing a ";" script.
    if (m_paused) {
        if (m_stepTarget)
            m_stepTarget->Msg(MSG_ScriptChar, MsgParm(kScriptEnter));
        return IM_RTN_NOTHING;
    }
    // The one-character script ";" becomes kScriptEnter in NextChar.
    if (IStr* semicolon = MakeStr(u";"))
        Push(semicolon);
    return IM_RTN_NOTHING;
}

// ---- Playing -------------------------------------------------------------------

char16_t CScriptMgr::CharAt(const Script& s, uint32_t pos)
{
    return pos < s.text->StrLength() ? s.text->StrText()[pos] : 0;
}

bool CScriptMgr::AtEnd(const Script& s)
{
    return s.pos >= s.text->StrLength();
}

IMObject* CScriptMgr::StepTarget()
{
    if (m_target)
        return m_target;
    // The first of: an explicit target, then the command manager, then this manager.
    return pgp[hCmdMgr] ? pgp[hCmdMgr] : this;
}

void* CScriptMgr::OnStep()
{
    // A quote left open when the last step paused does not reach this one.
    m_quoted = false;
    while (!m_stack.empty()) {
        // Chosen again for every character, since a character sent may change the target.
        m_stepTarget = StepTarget();
        Script& s = m_stack.back();
        // PauseAt is checked before each character. When it finds a marker, it consumes the marker
        // and stops the loop.
        if (m_paused || PauseAt(s))
            return IM_RTN_NOTHING;
        // A pending escape abandons every script, not just the top one.
        if (IMObject* win = pgp[hWinMgr]; win && win->Msg(MSG_WinMgrEscPending, nullptr)) {
            DropAll();
            if (IMObject* cmd = pgp[hCmdMgr])
                cmd->Msg(MSG_CmdMgrScriptStopped, nullptr);
            return IM_RTN_NOTHING;
        }
        char16_t c = 0;
        bool ended = false;
        // False without ended means a character was used up but nothing is to be sent, such as a
        // line end or skipped text. The loop goes on.
        if (!NextChar(s, &c, &ended)) {
            if (ended)
                Drop();
            continue;
        }
        // A script whose last character this is ends before it is sent, so
        // that whatever the character sets off sees the outer script.
        if (AtEnd(s))
            Drop();
        m_stepTarget->Msg(MSG_ScriptChar, MsgParm(c));
    }
    return IM_RTN_NOTHING;
}

bool CScriptMgr::NextChar(Script& s, char16_t* out, bool* ended)
{
    if (AtEnd(s)) {
        *ended = true;
        return false;
    }
    const char16_t c = CharAt(s, s.pos++);
    // In skip mode everything through the next LF is eaten, and that LF then falls to the line-end
    // test below. Raw mode ignores skip mode.
    if (m_skipLine && !m_raw) {
        if (c != u'\n')
            return false;
        m_skipLine = false;
    }
    // Line ends are never sent; only ";" ends a statement.
    if (c == u'\r' || c == u'\n')
        return false;
    if (c == u'"' || c == u'\'') {
        // Both quote kinds toggle the same flag and are sent themselves. Inside "a;b" the ";" goes
        // out as a plain character.
        m_quoted = !m_quoted;
        *out = c;
        return true;
    }
    // The next character goes out as it is, even ";" or a quote, which then does not toggle the
    // quote flag. A backslash at the very end is dropped.
    if (c == u'\\') {
        if (AtEnd(s))
            return false;
        *out = CharAt(s, s.pos++);
        return true;
    }
    if (!m_quoted) {
        if (c == u';') {
            *out = kScriptEnter;
            return true;
        }
        // Outside quotes, "a/b" sends only "a", and the rest of that line is skipped.
        if (!m_raw && (c == u'/' || c == u':')) {
            m_skipLine = true;   // a comment or a label line
            return false;
        }
        if (!m_raw && c == u'|') {
            *out = kScriptEsc;
            return true;
        }
    }
    *out = c;
    return true;
}

bool CScriptMgr::PauseAt(Script& s)
{
    const char16_t* p = s.text->StrText() + s.pos;
    if (AtEnd(s))
        return false;
    std::u16string prompt;
    size_t length = 0;
    if (p[0] == kPauseKey[0] && p[1] == kPauseKey[1]) {
        // "^D;" or "^D" with its prompt up to ";".
        const std::u16string_view rest(p + 2);
        const size_t end = rest.find(u';');
        if (end == std::u16string_view::npos)
            return false;
        prompt.assign(rest.substr(0, end));
        length = 2 + end + 1;
    } else if (kvtext::StartsWithNoCase(p, kLiveKey) && (p[6] == u')' || p[6] == u'=')) {
        // "$(LIVE)" or "$(LIVE=" with its prompt up to ")".
        const std::u16string_view rest(p + 7);
        if (p[6] == u')') {
            length = 7;
        } else {
            const size_t end = rest.find(u')');
            if (end == std::u16string_view::npos)
                return false;
            prompt.assign(rest.substr(0, end));
            length = 7 + end + 1;
        }
    } else {
        return false;
    }
    s.pos += static_cast<uint32_t>(length);
    m_paused = true;
    m_prompt->StrSet(prompt.c_str());
    // The global points into m_prompt's buffer, and only when there is a prompt. It stays valid
    // until the prompt is set or cleared again.
    pgp[hScriptPausePrompt] =
        prompt.empty() ? nullptr : reinterpret_cast<IMObject*>(const_cast<char16_t*>(m_prompt->StrText()));
    if (IMObject* cmd = pgp[hCmdMgr])
        cmd->Msg(MSG_CmdMgrScriptRestore, nullptr);
    return true;
}

void CScriptMgr::EndPause()
{
    // The global is cleared only while it still points at this manager's buffer.
    if (m_prompt && pgp[hScriptPausePrompt] == reinterpret_cast<IMObject*>(const_cast<char16_t*>(m_prompt->StrText())))
        pgp[hScriptPausePrompt] = nullptr;
    if (m_prompt)
        m_prompt->StrClear();
    m_paused = false;
}

void* CScriptMgr::OnContinue()
{
    // While hold is set, a continue is ignored and the pause stays.
    if (m_hold)
        return IM_RTN_NOTHING;
    EndPause();
    PostStep();
    return IM_RTN_NOTHING;
}

void* CScriptMgr::OnChar(MSGP)
{
    // Only while the manager is its own target: lines for the application.
    if (m_stepTarget != this)
        return IM_RTN_NOTHING;
    const auto c = static_cast<char16_t>(MsgU32(MPPTR));
    if (c == kScriptEnter) {
        if (IMObject* app = pgp[hApplication])
            app->Msg(MSG_ScriptLine, const_cast<char16_t*>(m_line.c_str()));
        m_line.clear();
    } else if (m_line.size() < kLineMax) {
        m_line += c;
    }
    return IM_RTN_NOTHING;
}

// ---- Variables and labels -----------------------------------------------------

void* CScriptMgr::OnSetVar(MSGP)
{
    MPARMPTR(const MSGS_ScriptSetVar*, m);
    if (!m || !m->name || !m_vars)
        return IM_RTN_FALSE;
    const char16_t* value = m->value ? m->value : u"";
    // An existing variable is changed in place, so pointers to its IStr stay valid. A new name
    // gets an IStr that the tree keeps.
    if (auto* existing = static_cast<IStr*>(m_vars->NameGet(m->name))) {
        existing->StrSet(value);
        return IM_RTN_TRUE;
    }
    if (IStr* s = MakeStr(value))
        m_vars->NameSet(m->name, s);
    return IM_RTN_FALSE;
}

void* CScriptMgr::OnExpandVars(MSGP)
{
    MPARMPTR(const char16_t*, text);
    // Only a whole "$(name)" is expanded; "$(LIVE" is left alone because it is a pause marker.
    if (!text || !m_vars || text[0] != u'$' || text[1] != u'(' || kvtext::StartsWithNoCase(text, kLiveKey))
        return IM_RTN_NULL;
    const std::u16string_view all(text);
    // At least "$(x)", and the only ")" must be the last character: "$(ab)" looks up "ab".
    if (all.size() < 4 || all.back() != u')' || all.find(u')') != all.size() - 1)
        return IM_RTN_NULL;
    const std::u16string name(all.substr(2, all.size() - 3));
    auto* value = static_cast<IStr*>(m_vars->NameGet(name.c_str()));
    return value ? const_cast<char16_t*>(value->StrText()) : IM_RTN_NULL;
}

void* CScriptMgr::OnGoto(MSGP)
{
    MPARMPTR(const char16_t*, label);
    if (!label || m_stack.empty())
        return IM_RTN_FALSE;
    Script& s = m_stack.back();
    const std::u16string_view text(s.text->StrText(), s.text->StrLength());
    const size_t n = std::u16string_view(label).size();
    // The scan visits the start of each line, stepping past each LF.
    for (size_t line = 0; line != std::u16string_view::npos && line < text.size();) {
        // A label line: ":" and the label, then the line's end (CR LF too).
        if (text[line] == u':' && kvtext::StartsWithNoCase(text.substr(line + 1), label)) {
            const size_t end = line + 1 + n;
            // This end check stops "loop" from matching ":loop2".
            if (end == text.size() || text[end] == u'\n' || text[end] == u'\r') {
                // Play resumes at the label line's end, whose CR or LF is then skipped as a line
                // end.
                s.pos = static_cast<uint32_t>(end);
                m_skipLine = false;
                m_quoted = false;
                return IM_RTN_TRUE;
            }
        }
        line = text.find(u'\n', line);
        if (line != std::u16string_view::npos)
            ++line;
    }
    return IM_RTN_FALSE;
}
