// "$REQLAYER", "$REQLSTYLE", "$REQFSTYLE" and "$REQSHEET": names typed and
// looked up in the current canvas's document, values picked from a drawing
// object, and the selection dialog's answer.

#include <gtest/gtest.h>

#include "RequestFixture.h"
#include "TestEntities.h"

namespace {

// A line with a property block, a fill record and a sheet of its own.
class StyledLine : public LineEntity {
public:
    // Sets the line's layer and line-style properties to the very values the document's tables
    // give for "Walls", so a pick of this line and a typed "Walls" are expected to end with the
    // same word.
    StyledLine(IMObject* doc, GPOINT2D a, GPOINT2D b, uint32_t id) : LineEntity(doc, a, b, id)
    {
        m_props[ENTPROP_LSTYLE] = 0x51;
        m_props[ENTPROP_LAYER] = 0x41;
    }
    void* Msg(MSGDISPATCH) override
    {
        // The fill record is handed out only while `filled` is set; a null answer is what makes
        // the fill-style pick of an unfilled line end in MSG_CmdAbort in the pick test's table.
        if (MSGID == MSG_FStyleGetFillRec)
            return filled ? &fill : nullptr;
        if (MSGID == MSG_EntGetSheet)
            return sheet;
        return LineEntity::Msg(MSGID, MPPTR);
    }
    bool filled = false;
    MSGS_FStyleFillRec fill{0x61, 0, 0};
    IMObject* sheet = nullptr;
};

// One row per table request: the request's name, the document message that finds a name in that
// table, the message the request hands its parent on success, and the message that carries the
// selection dialog's answer back to the request.
struct Member {
    const char16_t* request;
    uint32_t findMsg;
    uint32_t result;
    uint32_t dialogMsg;
};

const Member kMembers[] = {
    {u"$REQLAYER", MSG_LayerFindByName, MSG_CmdLayer, MSG_LayerSelected},
    {u"$REQLSTYLE", MSG_LStyleFindByName, MSG_CmdLStyle, MSG_LStyleSelected},
    {u"$REQFSTYLE", MSG_FStyleFindByName, MSG_CmdFStyle, MSG_FStyleSelected},
    {u"$REQSHEET", MSG_DocFindSheet, MSG_CmdSheet, MSG_DocSheetSelected},
};

// A global so that its address can be stored in the sheet table as a word and compared against
// what a request hands back.
MsgRecorder gSheet;   // a sheet the document finds by name

class TableRequests : public RequestFixture {
protected:
    void SetUp() override
    {
        RequestFixture::SetUp();
        line = new StyledLine(doc.get(), {0, 10}, {40, 10}, 3);
        doc->Msg(MSG_DbAppend, line);
        // Only "Walls" is entered in each of the four tables, so any other name, such as "Roof"
        // below, is unknown to the lookup.
        doc->tableNames[MSG_LayerFindByName][u"Walls"] = 0x41;
        doc->tableNames[MSG_LStyleFindByName][u"Walls"] = 0x51;
        doc->tableNames[MSG_FStyleFindByName][u"Walls"] = 0x61;
        doc->tableNames[MSG_DocFindSheet][u"Walls"] = reinterpret_cast<uintptr_t>(&gSheet);
    }
    StyledLine* line = nullptr;
};

// Mirrors the values entered in SetUp for "Walls": a switch over the find message, with every
// other member falling through to the sheet's address.
uintptr_t FoundValue(const Member& m)
{
    switch (m.findMsg) {
    case MSG_LayerFindByName: return 0x41;
    case MSG_LStyleFindByName: return 0x51;
    case MSG_FStyleFindByName: return 0x61;
    }
    return reinterpret_cast<uintptr_t>(&gSheet);
}

} // namespace

// Every member is tried with a known and an unknown name; the unknown one must end with
// MSG_CmdAbort and a zero word rather than the member's result message.
TEST_F(TableRequests, ATypedNameIsLookedUpAndAnUnknownOneAborts)
{
    for (const Member& m : kMembers) {
        for (const char16_t* typed : {u"Walls", u"Roof"}) {
            SCOPED_TRACE(Ascii(m.request) + " " + Ascii(typed));
            Outcomes().clear();
            Ask(m.request);
            IMObject* req = Current();
            Type(typed);
            ASSERT_EQ(Outcomes().size(), 1u);
            const bool known = std::u16string(typed) == u"Walls";
            EXPECT_EQ(Outcomes()[0].msg, known ? m.result : uint32_t(MSG_CmdAbort));
            EXPECT_EQ(Outcomes()[0].word, known ? FoundValue(m) : 0u);
            // `req` is the request object taken before typing, so a changed Current() shows the
            // request is no longer the one waiting.
            EXPECT_NE(Current(), req) << "the request has ended";
            mgr->CmdMgrAbortAll();
        }
    }
}

TEST_F(TableRequests, APickTakesTheObjectsValueOfTheMembersKind)
{
    const struct {
        const char* what;
        const char16_t* request;
        bool filled;
        bool onSheet;
        GPOINT2D at;
        uint32_t msg;
        uintptr_t value;
    } cases[] = {
        {"layer", u"$REQLAYER", false, false, {20, 10}, MSG_CmdLayer, 0x41},
        {"line style", u"$REQLSTYLE", false, false, {20, 10}, MSG_CmdLStyle, 0x51},
        {"fill style of a filled object", u"$REQFSTYLE", true, false, {20, 10}, MSG_CmdFStyle, 0x61},
        {"fill style of an object without a fill record", u"$REQFSTYLE", false, false, {20, 10}, MSG_CmdAbort, 0},
        {"sheet of an object on one", u"$REQSHEET", false, true, {20, 10}, MSG_CmdSheet,
         reinterpret_cast<uintptr_t>(&gSheet)},
        {"sheet of an object on none", u"$REQSHEET", false, false, {20, 10}, MSG_CmdSheet, 0},
        {"nothing under the cursor", u"$REQLAYER", false, false, {20, 40}, MSG_CmdAbort, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The line is changed before each Ask so that the request reads this case's fill record
        // and sheet when the click lands.
        line->filled = c.filled;
        line->sheet = c.onSheet ? &gSheet : nullptr;
        Outcomes().clear();
        Ask(c.request);
        // At (20, 10) the click lands halfway along the line from (0, 10) to (40, 10); at (20, 40)
        // it lands on nothing.
        Click(PixelX(c.at.x), PixelY(c.at.y));
        ASSERT_EQ(Outcomes().size(), 1u);
        EXPECT_EQ(Outcomes()[0].msg, c.msg);
        EXPECT_EQ(Outcomes()[0].word, c.value);
        mgr->CmdMgrAbortAll();
    }
}

// The right button and an empty Enter open the dialog and keep the request
// waiting; its answer, or its closing without one, ends the request.
TEST_F(TableRequests, TheDialogsAnswerEndsTheRequestWithItsValue)
{
    for (const Member& m : kMembers) {
        for (bool chosen : {true, false}) {
            SCOPED_TRACE(Ascii(m.request) + (chosen ? " chosen" : " closed"));
            Outcomes().clear();
            Ask(m.request);
            IMObject* req = Current();
            // Neither the right button nor the empty Enter that follows it may end the request:
            // both are expected only to open the dialog.
            Mouse(MC_RDOWN, 10, 10);
            mgr->CmdMgrKey(13);
            EXPECT_TRUE(Current() == req);
            EXPECT_TRUE(Outcomes().empty());
            if (m.dialogMsg == MSG_DocSheetSelected) {
                // The sheet dialog's answer carries the sheet object itself, while the other
                // members' answer carries a numeric value.
                MSGS_SheetSelResult r{chosen ? u"Walls" : nullptr, chosen ? &gSheet : nullptr, nullptr};
                req->Msg(m.dialogMsg, &r);
            } else {
                MSGS_SelResult r{chosen ? u"Walls" : nullptr, chosen ? uint32_t(FoundValue(m)) : 0u, nullptr};
                req->Msg(m.dialogMsg, &r);
            }
            ASSERT_EQ(Outcomes().size(), 1u);
            EXPECT_EQ(Outcomes()[0].msg, m.result);
            EXPECT_EQ(Outcomes()[0].word, chosen ? FoundValue(m) : 0u);
            mgr->CmdMgrAbortAll();
        }
    }
}

// A script variable's reference is looked up by the text it holds.
class ScriptedTableRequests : public ScriptedRequestFixture {};

TEST_F(ScriptedTableRequests, AVariableReferenceLooksUpTheVariablesText)
{
    // Entered again here because this fixture derives from the scripted request fixture, not from
    // TableRequests, whose SetUp filled the tables.
    doc->tableNames[MSG_LayerFindByName][u"Walls"] = 0x41;
    Scripts()->ScriptSetVar(u"LAYERNAME", u"Walls");
    ASSERT_NE(Scripts()->ScriptGetVar(u"LAYERNAME"), nullptr);
    Ask(u"$REQLAYER");
    Type(u"$(LAYERNAME)");
    ASSERT_EQ(Outcomes().size(), 1u);
    EXPECT_EQ(Outcomes()[0].msg, uint32_t(MSG_CmdLayer));
    EXPECT_EQ(Outcomes()[0].word, 0x41u);
}
