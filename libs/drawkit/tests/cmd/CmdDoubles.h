#pragma once
// Commands for the tests: each writes what it meets into one shared log
// ("NAME:event"), so a test reads the order in which the chain moved.

#include <drawkit.h>

#include <string>
#include <vector>


// The ASCII letters of a command text, enough for the log.
inline std::string Ascii(const char16_t* t)
{
    std::string out;
    for (; t && *t; ++t)
        out.push_back(*t < 128 ? char(*t) : '?');
    return out;
}

inline std::vector<std::string>& CmdLog()
{
    static std::vector<std::string> log;
    return log;
}

class TestCmd : public CCmd {
public:
    TestCmd(CMDTYPE type, std::string name, bool repeatable = true) : CCmd(type), name(std::move(name))
    {
        fRepeatable = repeatable ? 1 : 0;
    }
    ~TestCmd() override { CmdLog().push_back(name + ":end"); }

    void* Msg(MSGDISPATCH) override
    {
        if ((MSGID & MSGC_MASK) == MSGC_DBOBJ)
            return MSGFWDBASE(CDbObject, MSGID);
        switch (MSGID) {
        case MSG_CmdRestore: Log("restore"); return nullptr;
        case MSG_CmdText:
            // As the requests do: names of the immediate commands run first.
            if (MsgBool(pgp[hCmdMgr]->Msg(MSG_CmdMgrRunImmediate, MPPTR)))
                return nullptr;
            Log("text:" + Ascii(static_cast<const char16_t*>(MPPTR)));
            return nullptr;
        case MSG_CmdGPoint2:
            if (takesPoints) {
                point = *static_cast<GPOINT3D*>(MPPTR);
                Log("point");
                return nullptr;
            }
            break;
        case MSG_CmdAbort:
            Log("abort");
            if (refusesAbort)
                return nullptr;
            break;
        case MSG_CmdBreak: Log("break"); break;
        case MSG_CmdUndo: Log("undo"); break;
        case MSG_CmdKey: return MsgParmBool(MsgU32(MPPTR) == takesKey);
        case MSG_CmdIsRequest: return MsgParmBool(CmdType() == CMDTYPE_REQUEST);
        case MSG_CmdSpaceIsEnter: return MsgParmBool(spaceIsEnter);
        }
        if ((MSGID & MSGC_MASK) == MSGC_CMD)
            return MSGFWDBASE(CCmd, MSGID);
        return nullptr;
    }

    // Ends the request with a result, as a request does when it has its value.
    void Deliver(uint32_t resultMsg, void* result)
    {
        nResultMsg = resultMsg;
        pResult = result;
        Release();
    }
    void Log(const std::string& what) { CmdLog().push_back(name + ":" + what); }

    std::string name;
    bool takesPoints = false;
    bool refusesAbort = false;
    bool spaceIsEnter = false;
    uint32_t takesKey = 0;
    GPOINT3D point{};
};

// The start functions of the test commands and what they made.
struct TestStarts {
    static TestStarts& Get()
    {
        static TestStarts s;
        return s;
    }
    void Reset() { *this = TestStarts{}; }

    std::vector<std::string> ran;      // names of the start functions called
    TestCmd* line = nullptr;           // the last LINE2
    TestCmd* request = nullptr;        // the last $REQPT2
    TestCmd* transparent = nullptr;    // the last ZT
};

inline IMObject* StartTestLine()
{
    TestStarts::Get().ran.push_back("LINE2");
    auto* cmd = new TestCmd(CMDTYPE_NORMAL, "LINE2");
    cmd->takesPoints = true;
    TestStarts::Get().line = cmd;
    CmdMgrRunCmd(u"$REQPT2");
    return cmd;
}
inline IMObject* StartTestPointRequest()
{
    TestStarts::Get().ran.push_back("$REQPT2");
    auto* req = new TestCmd(CMDTYPE_REQUEST, "$REQPT2");
    TestStarts::Get().request = req;
    return req;
}
inline IMObject* StartTestOther()
{
    TestStarts::Get().ran.push_back("OTHER");
    return new TestCmd(CMDTYPE_NORMAL, "OTHER", false);
}
inline IMObject* StartTestTransparent()
{
    TestStarts::Get().ran.push_back("ZT");
    auto* cmd = new TestCmd(CMDTYPE_TRANSPARENT, "ZT");
    TestStarts::Get().transparent = cmd;
    return cmd;
}
// Start functions that only record their registry and answer a status.
inline IMObject* StartImmFoo()
{
    TestStarts::Get().ran.push_back("imm");
    return reinterpret_cast<IMObject*>(CMDSTART_DONE);
}
inline IMObject* StartCmdFoo()
{
    TestStarts::Get().ran.push_back("cmd");
    return reinterpret_cast<IMObject*>(CMDSTART_DONE);
}
inline IMObject* StartInvalidDoc()
{
    TestStarts::Get().ran.push_back("invalid");
    return reinterpret_cast<IMObject*>(CMDSTART_INVALIDDOC);
}
inline IMObject* StartUnsupported()
{
    TestStarts::Get().ran.push_back("unsupported");
    return reinterpret_cast<IMObject*>(CMDSTART_UNSUPPORTED);
}

// "$REQTEXT" as the text request answers: the typed line goes to the
// parent as MSG_CmdText; the parent shows its own prompt.
class TextRequest : public CCmd {
public:
    TextRequest() : CCmd(CMDTYPE_REQUEST) {}
    void* Msg(MSGDISPATCH) override
    {
        if ((MSGID & MSGC_MASK) == MSGC_DBOBJ)
            return MSGFWDBASE(CDbObject, MSGID);
        switch (MSGID) {
        case MSG_CmdIsRequest: return IM_RTN_TRUE;
        case MSG_CmdRestore: return hParent ? hParent->Msg(MSG_CmdRestore, MPPTR) : nullptr;
        case MSG_CmdText:
            Result() = static_cast<const char16_t*>(MPPTR);
            nResultMsg = MSG_CmdText;
            pResult = Result().data();
            Release();
            return nullptr;
        }
        if ((MSGID & MSGC_MASK) == MSGC_CMD)
            return MSGFWDBASE(CCmd, MSGID);
        return nullptr;
    }
    // The result outlives the request: the parent reads it during delivery.
    static std::u16string& Result()
    {
        static std::u16string text;
        return text;
    }
};

inline IMObject* StartTextRequest()
{
    auto* req = new TextRequest();
    req->Msg(MSG_CmdRestore, nullptr);
    return req;
}
