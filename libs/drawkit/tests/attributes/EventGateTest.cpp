// The trust gate of event attributes: an event read from a stored record
// asks before it opens, starts or runs anything outside the drawing; Allow
// covers the whole drawing, Cancel runs nothing; events made here run at
// once, and duplicates keep the mark of their source.

#include "EventFixture.h"

#include <string>
#include <vector>

namespace {

// Fixture for the trust gate. Every event it reads goes through the present record form, so it
// starts untrusted. What actually ran is counted from the fixture's logs.
class EventGateTest : public EventFixture {
protected:
    // Closing each box in order lets pending asks finish before the fixture goes. Answer skips
    // boxes that were already answered, so a test that answered some of them need not track which.
    void TearDown() override
    {
        // Every box that was opened reports once, as the real one does.
        for (size_t i = 0; i < EventUi().asks.size(); ++i)
            Answer(i, DLGASK_CLOSED);
        EventFixture::TearDown();
    }

    // An event below the owner, read from a stored record of the present form.
    IAttribute* Loaded(IEntity* owner, uint32_t type, uint32_t action, const char16_t* script)
    {
        // The record is built with the present-form flag set. A read that fails is reported as a
        // test failure, but the event is still returned so the test can go on.
        IAttribute* e = MakeAtrEvent(owner);
        EXPECT_TRUE(e->AtrReadRec(EventRecordBytes(true, type, action, script).data()));
        return e;
    }
    // Shorthand for a left-click event on the fixture's entity.
    IAttribute* Loaded(uint32_t action, const char16_t* script)
    {
        return Loaded(entity, EVT_LEFTCLICK, action, script);
    }

    // The user's answer to the i-th box; a box answers only once.
    void Answer(size_t i, uint32_t code)
    {
        // This is a reference into the log, so clearing it below sticks. at() throws on an index
        // past the boxes that were asked.
        IMObject*& asker = EventUi().asks.at(i).asker;
        if (!asker)
            return;
        MSGS_DlgAskResult r{code, nullptr, nullptr};
        // The asker is cleared before the message goes out. An answer that leads to another
        // Answer, or to TearDown, is therefore never delivered twice.
        IMObject* to = std::exchange(asker, nullptr);
        to->Msg(MSG_DlgAskResult, &r);
    }

    // Adds scripts run, things opened and programs started; zero means the gate let nothing
    // through.
    size_t Reached() const { return ran.size() + opened.size() + system->runs.size(); }
};

TEST_F(EventGateTest, ALoadedEventAsksAndNamesExactlyWhatWouldRun)
{
    struct Case {
        uint32_t action;
        const char16_t* script;
        std::u16string target;
    };
    // Each target is the second line of the question. A shell path comes normalised: the ".." in
    // the first case drops "plans". Addresses and scripts appear as written. A program line shows
    // the program, then each argument in quotes.
    const Case cases[] = {
        {ACT_SHELLOPEN, u"/tmp/plans/../site plan.pdf", u"/tmp/site plan.pdf"},
        {ACT_OPENDOC, u"/tmp/a.kvd", u"/tmp/a.kvd"},
        {ACT_OPENURL, u"http://example.test/?q=1", u"http://example.test/?q=1"},
        // Programs as they would run: each argument quoted as it is passed.
        {ACT_RUNPROGRAM, u"/usr/bin/rm -rf /tmp/x", u"/usr/bin/rm \"-rf\" \"/tmp/x\""},
        {ACT_RUNPROGRAMWAIT, u"/bin/sh -c x", u"/bin/sh \"-c\" \"x\""},
        {ACT_RUNPROGRAM, u"sh", u"sh"},
        {ACT_RUNSCRIPT, u"ERASE ALL", u"ERASE ALL"},
        {ACT_OBJECTCOMMAND, u"ERASE;", u"ERASE;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        const size_t asked = EventUi().asks.size();
        // Perform answers 1 even though it only asked and ran nothing.
        EXPECT_EQ(MsgU32(Loaded(c.action, c.script)->AtrPerform()), 1u);
        ASSERT_EQ(EventUi().asks.size(), asked + 1);
        const EventUiLog::Ask& ask = EventUi().asks.back();
        // The text after the first newline is what would run.
        const size_t line = ask.question.find(u'\n');
        ASSERT_NE(line, std::u16string::npos);
        EXPECT_EQ(ask.question.substr(line + 1), c.target);
        EXPECT_EQ(ask.allow, u"Allow in this drawing");
        EXPECT_EQ(ask.cancel, u"Cancel");
    }
    // No box was answered here, so nothing ran and the drawing stays unallowed.
    EXPECT_EQ(Reached(), 0u);
    EXPECT_FALSE(eventDoc.allowed);
}

TEST_F(EventGateTest, EveryActionThatReachesBeyondTheDrawingAsksFirst)
{
    // asks marks the actions that reach outside the drawing. The others act on the drawing itself
    // or open the editor, and must go ahead with no box.
    const struct Case {
        uint32_t action;
        bool asks;
    } cases[] = {
        {ACT_NOTHING, false},         {ACT_OPENCONTAINER, false},   {ACT_SHELLOPEN, true},
        {ACT_OPENDOC, true},          {ACT_OPENURL, true},          {ACT_RUNPROGRAM, true},
        {ACT_RUNPROGRAMWAIT, true},   {ACT_EDITSCRIPT, false},      {ACT_RUNSCRIPT, true},
        {ACT_OBJECTCOMMAND, true},    {ACT_MOVETOCONTAINER, false}, {ACT_COPYTOCONTAINER, false},
        {ACT_DROPCOMMAND, false},     {ACT_OPENMAXCONTAINER, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        const size_t asked = EventUi().asks.size();
        // The same script is used for every action, so only the action decides whether a box
        // appears.
        Loaded(c.action, u"NOSUCH;")->AtrPerform();
        EXPECT_EQ(EventUi().asks.size(), asked + (c.asks ? 1 : 0));
    }
    EXPECT_EQ(Reached(), 0u);
}

TEST_F(EventGateTest, ALoadedScriptOfSeveralLinesIsNeitherOfferedNorRun)
{
    // The box would show its first line while every line ran.
    for (const char16_t* script : {u"REDRAW\nERASE ALL", u"REDRAW\r\nSAVE", u"\nERASE ALL"}) {
        // Both script-running actions refuse a script of several lines outright, with no box at
        // all. This holds for either line ending and for a blank first line.
        for (uint32_t action : {uint32_t(ACT_RUNSCRIPT), uint32_t(ACT_OBJECTCOMMAND)}) {
            const size_t asked = EventUi().asks.size();
            Loaded(action, script)->AtrPerform();
            EXPECT_EQ(EventUi().asks.size(), asked);
        }
    }
    EXPECT_EQ(Reached(), 0u);
    EXPECT_FALSE(eventDoc.allowed);
}

TEST_F(EventGateTest, CancelOrClosingTheBoxRunsNothing)
{
    // BUTTON120 is the Cancel button and CLOSED a box shut without a choice. Neither runs the
    // script nor marks the drawing.
    for (uint32_t code : {uint32_t(DLGASK_BUTTON120), uint32_t(DLGASK_CLOSED)}) {
        SCOPED_TRACE(code);
        Loaded(ACT_RUNSCRIPT, u"ERASE ALL")->AtrPerform();
        Answer(EventUi().asks.size() - 1, code);
    }
    EXPECT_EQ(Reached(), 0u);
    EXPECT_FALSE(eventDoc.allowed);
}

TEST_F(EventGateTest, AllowRunsTheEventAndCoversTheWholeDrawing)
{
    IAttribute* first = Loaded(ACT_RUNPROGRAM, u"/usr/bin/env");
    first->AtrPerform();
    ASSERT_EQ(EventUi().asks.size(), 1u);
    // BUTTON130 is Allow: it runs the waiting program and marks the document as allowed.
    Answer(0, DLGASK_BUTTON130);
    EXPECT_TRUE(eventDoc.allowed);
    ASSERT_EQ(system->runs.size(), 1u);
    EXPECT_EQ(system->runs[0].path, u"/usr/bin/env");

    // Another outside event of the same drawing now runs without asking.
    Loaded(ACT_OPENURL, u"http://example.test")->AtrPerform();
    EXPECT_EQ(EventUi().asks.size(), 1u);
    EXPECT_EQ(opened, (std::vector<std::u16string>{u"http://example.test"}));

    // The allowance is the document's: another drawing asks again.
    EventDocDouble otherDoc;
    // An entity of a second document; its event must ask even though the first drawing is allowed.
    auto* other = new FilledEntity(&otherDoc, nullptr);
    Loaded(other, EVT_LEFTCLICK, ACT_RUNSCRIPT, u"X")->AtrPerform();
    EXPECT_EQ(EventUi().asks.size(), 2u);
    EXPECT_TRUE(ran.empty());
    // The box is answered here while the other entity is still alive; TearDown would reach it only
    // after the Release below.
    Answer(1, DLGASK_CLOSED);
    other->Release();
}

TEST_F(EventGateTest, EventsMadeHereRunAtOnce)
{
    // Events made through the maker start trusted, so this script runs with no box.
    Event(EVT_LEFTCLICK, ACT_RUNSCRIPT, u"REDRAW")->AtrPerform();
    IAttribute* set = MakeAtrEvent(entity);
    MSGS_AtrEventData d{EVT_LEFTCLICK, ACT_OPENURL, 0, MakeStr(u"http://example.test"), MakeStr()};
    // Trust is withdrawn by message, then AtrSetData restores it: setting data counts as the
    // user's own edit.
    set->Msg(MSG_AtrSetTrusted, MsgParm(0));
    set->AtrSetData(&d);   // what the user set is trusted again
    set->AtrPerform();
    EXPECT_TRUE(EventUi().asks.empty());
    EXPECT_EQ(ran, (std::vector<std::u16string>{u"REDRAW"}));
    EXPECT_EQ(opened, (std::vector<std::u16string>{u"http://example.test"}));
}

TEST_F(EventGateTest, ActionsInsideTheDrawingNeverAsk)
{
    // The entity must take drops for the drop-receive actions to be accepted.
    entity->takesDrops = true;
    auto* dropped = new FilledEntity(&eventDoc, nullptr);
    EXPECT_EQ(MsgU32(Loaded(entity, EVT_DROPRCV, ACT_MOVETOCONTAINER, u"")->AtrPerform(dropped)), uint32_t(DROP_ACCEPTED));
    EXPECT_EQ(MsgU32(Loaded(entity, EVT_DROPRCV, ACT_DROPCOMMAND, u"COPY")->AtrPerform(dropped)), uint32_t(DROP_COPY));
    Loaded(ACT_OPENCONTAINER, u"")->AtrPerform();
    EXPECT_TRUE(EventUi().asks.empty());
    // Opening the container shows one view of the document and asks nothing.
    EXPECT_EQ(eventDoc.Count(MSG_DocShowView), 1);
    dropped->Release();
}

TEST_F(EventGateTest, ADuplicateKeepsTheMarkOfItsSource)
{
    struct Case {
        const char* name;
        bool loaded;
        bool asks;
    };
    // The same script, either loaded (untrusted) or made here (trusted). The copy must match its
    // source in both trust and behaviour.
    for (const Case& c : {Case{"loaded", true, true}, Case{"made here", false, false}}) {
        SCOPED_TRACE(c.name);
        // The logs are cleared per case, so the counts below refer to this case only.
        EventUi().Clear();
        ran.clear();
        IAttribute* source = c.loaded ? Loaded(ACT_RUNSCRIPT, u"GO") : Event(EVT_LEFTCLICK, ACT_RUNSCRIPT, u"GO");
        // No target entity is given, yet the duplicate is still returned.
        MSGS_EntDuplicate m{0, nullptr};
        auto* copy = static_cast<IAttribute*>(source->Msg(MSG_EntDuplicate, &m));
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(MsgU32(copy->Msg(MSG_AtrIsTrusted, nullptr)), c.loaded ? 0u : 1u);
        copy->AtrPerform();
        EXPECT_EQ(EventUi().asks.size(), c.asks ? 1u : 0u);
        EXPECT_EQ(ran.size(), c.asks ? 0u : 1u);
        // The loaded copy's box is closed here, so the next case starts from an empty log.
        if (c.asks)
            Answer(0, DLGASK_CLOSED);
    }
}

TEST_F(EventGateTest, WithdrawnTrustAsksAndWithoutABoxNothingRuns)
{
    // Made here, so trusted until the message below withdraws it.
    IAttribute* e = Event(EVT_LEFTCLICK, ACT_RUNSCRIPT, u"GO");
    e->Msg(MSG_AtrSetTrusted, MsgParm(0));
    EXPECT_EQ(MsgU32(e->Msg(MSG_AtrIsTrusted, nullptr)), 0u);
    // When the box fails to open, perform still answers 1, but nothing runs and no box is logged.
    EventUi().askBoxFails = true;
    EXPECT_EQ(MsgU32(e->AtrPerform()), 1u);
    EXPECT_TRUE(ran.empty());
    EventUi().askBoxFails = false;
    // Once boxes open again, the withdrawn trust still makes it ask; trust does not come back on
    // its own.
    e->AtrPerform();
    EXPECT_EQ(EventUi().asks.size(), 1u);
    EXPECT_TRUE(ran.empty());
}

TEST_F(EventGateTest, OpenAllAsksForEveryOutsideEventOfTheChildren)
{
    auto* a = new FilledEntity(&eventDoc, entity);
    auto* b = new FilledEntity(&eventDoc, entity);
    // Events are attached to the two children only; the parent has none.
    Loaded(a, EVT_LEFTCLICK, ACT_SHELLOPEN, u"/tmp/a.pdf");
    Loaded(b, EVT_LEFTCLICK, ACT_OPENURL, u"http://example.test/b");
    // OPENALL on the parent asks once for each child event whose action reaches outside, and opens
    // nothing until a box is answered.
    entity->Msg(MSG_ScriptRunText, const_cast<char16_t*>(u"OPENALL;"));
    ASSERT_EQ(EventUi().asks.size(), 2u);
    EXPECT_TRUE(opened.empty());
    // Allowing the second box, the address, opens only that target. The first box stays pending
    // until TearDown closes it.
    Answer(1, DLGASK_BUTTON130);
    EXPECT_EQ(opened, (std::vector<std::u16string>{u"http://example.test/b"}));
}

} // namespace
