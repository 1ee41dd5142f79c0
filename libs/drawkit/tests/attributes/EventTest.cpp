// The event attribute: its makers and the type rule, both stored forms and
// damaged records, every action against doubles of what it reaches, the
// drop commands, tooltips, duplication and the split of program lines.

#include "EventFixture.h"

#include <hostkit/Processes.h>
#include <hostkit/Utf.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Fixture variant whose Loaded takes raw record bytes, so tests can feed cut records or records of
// the older form. The read result goes to the optional out-parameter, and the event is returned
// either way.
class EventTest : public EventFixture {
protected:
    // An event below the entity read from a record.
    IAttribute* Loaded(const std::vector<uint8_t>& rec, bool* read = nullptr)
    {
        IAttribute* e = MakeAtrEvent(entity);
        const bool ok = e->AtrReadRec(rec.data());
        if (read)
            *read = ok;
        return e;
    }
};

TEST_F(EventTest, MoveAndCopyToContainerMadeForAClickBecomeDropReceive)
{
    struct Case {
        uint32_t type;
        uint32_t action;
        bool takesDrops;
        int32_t made;   // -1: no event
    };
    // Type rule: move or copy to container on any click becomes a drop-receive event when the
    // entity takes drops, and no event at all when it does not. Drop-onto and the empty type keep
    // their type. Other actions keep the click.
    const Case cases[] = {
        {EVT_LEFTCLICK, ACT_MOVETOCONTAINER, true, EVT_DROPRCV},
        {EVT_RIGHTCLICK, ACT_COPYTOCONTAINER, true, EVT_DROPRCV},
        {EVT_DBLCLICK, ACT_MOVETOCONTAINER, true, EVT_DROPRCV},
        {EVT_LEFTCLICK, ACT_MOVETOCONTAINER, false, -1},
        {EVT_DROPON, ACT_MOVETOCONTAINER, true, EVT_DROPON},
        {EVT_LEFTCLICK, ACT_OPENURL, false, EVT_LEFTCLICK},
        {EVT_NOTHING, ACT_COPYTOCONTAINER, false, EVT_NOTHING},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << "/" << c.action);
        // A fresh entity per case, so events left by one case cannot be reused by the next.
        auto* e = new FilledEntity(&eventDoc, nullptr);
        e->takesDrops = c.takesDrops;
        IAttribute* a = MakeAtrEvent(e, static_cast<EVENTTYPE>(c.type), c.action, u"s", u"l");
        // A made value of -1 means the maker must refuse to create the event.
        if (c.made < 0) {
            EXPECT_EQ(a, nullptr);
        } else {
            ASSERT_NE(a, nullptr);
            EXPECT_EQ(MsgU32(a->AtrEventType()), uint32_t(c.made));
            EXPECT_EQ(Data(a)->action, c.action);
            // The script and label given to the maker come back through the get messages.
            EXPECT_EQ(Text(a->Msg(MSG_AtrGetText, nullptr)), u"s");
            EXPECT_EQ(Text(a->Msg(MSG_AtrGetLabel, nullptr)), u"l");
        }
        e->Release();
    }
}

TEST_F(EventTest, ClicksMakeANewEventEachTimeOtherTypesReuseTheirs)
{
    entity->takesDrops = true;
    // Each call for a click type adds a new event. Drop-onto and drop-receive return the one
    // already there.
    IAttribute* dbl1 = MakeAtrEvent(entity, EVT_DBLCLICK);
    IAttribute* dbl2 = MakeAtrEvent(entity, EVT_DBLCLICK);
    EXPECT_NE(dbl1, dbl2);
    EXPECT_EQ(EventsOf(entity, EVT_DBLCLICK).size(), 2u);
    IAttribute* on1 = MakeAtrEvent(entity, EVT_DROPON);
    EXPECT_EQ(MakeAtrEvent(entity, EVT_DROPON), on1);
    IAttribute* rcv = MakeAtrEvent(entity, EVT_DROPRCV);
    EXPECT_EQ(MakeAtrEvent(entity, EVT_DROPRCV), rcv);
    EXPECT_EQ(EventsOf(entity, EVT_DROPON).size(), 1u);

    // A new event is empty and of reference 0.
    IAttribute* plain = MakeAtrEvent(entity);
    // A maker call with no type gives a blank event; a null owner gives no event.
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(Data(plain)->event, 0u);
    EXPECT_EQ(Data(plain)->action, 0u);
    EXPECT_EQ(Data(plain)->referenceId, 0u);
    EXPECT_EQ(Text(plain->Msg(MSG_AtrGetText, nullptr)), u"");
    EXPECT_EQ(MakeAtrEvent(nullptr), nullptr);
}

TEST_F(EventTest, TheContainerMakerAddsItsEventsOnlyOnce)
{
    entity->takesDrops = true;
    MakeEntContainer(entity);
    // The second call finds the events already present and adds none.
    MakeEntContainer(entity);
    auto drops = EventsOf(entity, EVT_DROPRCV);
    auto opens = EventsOf(entity, EVT_DBLCLICK);
    ASSERT_EQ(drops.size(), 1u);
    ASSERT_EQ(opens.size(), 1u);
    EXPECT_EQ(Data(drops[0])->action, ACT_MOVETOCONTAINER);
    EXPECT_EQ(Data(opens[0])->action, ACT_OPENCONTAINER);

    // Without drops only the double click is made.
    auto* other = new FilledEntity(&eventDoc, nullptr);
    MakeEntContainer(other);
    EXPECT_TRUE(EventsOf(other, EVT_DROPRCV).empty());
    EXPECT_EQ(EventsOf(other, EVT_DBLCLICK).size(), 1u);
    other->Release();
}

TEST_F(EventTest, ThePresentRecordRoundTripsWithoutTheTrustMark)
{
    IAttribute* e = Event(EVT_LEFTCLICK, ACT_OPENURL, u"http://example.test/a");
    e->Msg(MSG_AtrSetLabel, const_cast<char16_t*>(u"Home"));
    e->Msg(MSG_AtrSetRefId, MsgParm(42));
    const uint32_t size = e->AtrRecSize();
    // 28 fixed bytes, then the 21-character address at 2 bytes each plus a 2-byte terminator, then
    // "Home" as 4 characters plus its terminator: 28 + 42 + 2 + 8 + 2 = 82.
    EXPECT_EQ(size, 28u + 2 * 21 + 2 + 2 * 4 + 2);
    std::vector<uint8_t> rec(size);
    // AtrWriteRec returns the position just past what it wrote, which must equal the start plus
    // the announced size.
    EXPECT_EQ(e->AtrWriteRec(rec.data()), rec.data() + size);
    // The original is trusted, yet its bytes equal the fixture's record built with a last argument
    // of 0.
    EXPECT_EQ(rec, EventRecordBytes(true, EVT_LEFTCLICK, ACT_OPENURL, u"http://example.test/a", u"Home", 42, 0));

    bool read = false;
    IAttribute* back = Loaded(rec, &read);
    EXPECT_TRUE(read);
    EXPECT_EQ(Data(back)->event, uint32_t(EVT_LEFTCLICK));
    EXPECT_EQ(Data(back)->action, ACT_OPENURL);
    EXPECT_EQ(MsgU32(back->Msg(MSG_AtrGetRefId, nullptr)), 42u);
    EXPECT_EQ(Text(back->Msg(MSG_AtrGetText, nullptr)), u"http://example.test/a");
    EXPECT_EQ(Text(back->Msg(MSG_AtrGetLabel, nullptr)), u"Home");
    // Trust never comes from a record: the copy read back is untrusted while the written original
    // keeps its mark.
    EXPECT_EQ(MsgU32(back->Msg(MSG_AtrIsTrusted, nullptr)), 0u);
    EXPECT_EQ(MsgU32(e->Msg(MSG_AtrIsTrusted, nullptr)), 1u);
}

TEST_F(EventTest, AnOlderRecordReadsWithTheTypeRuleAndNoLabel)
{
    // Action 11 stored for a right click runs on drops.
    bool read = false;
    // false selects the older record form, which carries no label and no reference.
    IAttribute* e = Loaded(EventRecordBytes(false, EVT_RIGHTCLICK, ACT_COPYTOCONTAINER, u"x"), &read);
    EXPECT_TRUE(read);
    EXPECT_EQ(Data(e)->event, uint32_t(EVT_DROPRCV));
    EXPECT_EQ(Data(e)->action, ACT_COPYTOCONTAINER);
    EXPECT_EQ(Data(e)->referenceId, 0u);
    EXPECT_EQ(Text(e->Msg(MSG_AtrGetLabel, nullptr)), u"");
    EXPECT_EQ(MsgU32(e->Msg(MSG_AtrIsTrusted, nullptr)), 0u);

    // The body alone reads the same through MSG_AtrReadOld, in either form.
    for (bool present : {false, true}) {
        SCOPED_TRACE(present);
        const auto rec = EventRecordBytes(present, EVT_RIGHTCLICK, ACT_COPYTOCONTAINER, u"y", u"", 0);
        // The first 12 bytes are the record head; AtrReadOld parses the body that follows them.
        const std::vector<uint8_t> body(rec.begin() + 12, rec.end());
        IAttribute* old = MakeAtrEvent(entity);
        const uint8_t* cursor = body.data();
        // On success AtrReadOld moves the cursor exactly to the end bound.
        EXPECT_TRUE(old->AtrReadOld(&cursor, body.data() + body.size()));
        EXPECT_EQ(cursor, body.data() + body.size());
        EXPECT_EQ(Data(old)->event, uint32_t(EVT_DROPRCV));
        EXPECT_EQ(Text(old->Msg(MSG_AtrGetText, nullptr)), u"y");
        EXPECT_EQ(MsgU32(old->Msg(MSG_AtrIsTrusted, nullptr)), 0u);
    }
}

TEST_F(EventTest, DamagedRecordsAreRefusedWithoutReadingPastTheirSize)
{
    const auto good = EventRecordBytes(true, EVT_LEFTCLICK, ACT_OPENURL, u"abc", u"de");
    struct Case {
        const char* name;
        size_t keep;       // bytes of the record kept, its size word set to that
    };
    // Cuts at growing points. 12 keeps the head alone and 16 adds the next word. 26 stops inside
    // the fixed part, which ends at 28. 28 + 6 keeps "abc", three 2-byte characters, without its
    // terminator. The last case drops the label's 2-byte terminator.
    const Case cases[] = {
        {"head only", 12},
        {"mark only", 16},
        {"fixed fields cut", 26},
        {"script without its zero", 28 + 6},
        {"label without its zero", good.size() - 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The record lives in a buffer of exactly its size.
        std::vector<uint8_t> cut(good.begin(), good.begin() + std::ptrdiff_t(c.keep));
        const uint32_t size = uint32_t(c.keep);
        // The size word at the start is rewritten to the cut length, so the record claims no more
        // than its buffer holds.
        std::memcpy(cut.data(), &size, sizeof size);
        bool read = true;
        IAttribute* e = Loaded(cut, &read);
        EXPECT_FALSE(read);
        // A refused record leaves the event untrusted.
        EXPECT_EQ(MsgU32(e->Msg(MSG_AtrIsTrusted, nullptr)), 0u);
    }
    // An older body cut inside its action.
    const auto old = EventRecordBytes(false, EVT_LEFTCLICK, ACT_OPENURL, u"");
    // Bytes 12 to 18 give a 6-byte body, cut inside the action field.
    const std::vector<uint8_t> body(old.begin() + 12, old.begin() + 18);
    const uint8_t* cursor = body.data();
    EXPECT_FALSE(MakeAtrEvent(entity)->AtrReadOld(&cursor, body.data() + body.size()));
    // On failure the cursor stays where it started.
    EXPECT_EQ(cursor, body.data());
}

TEST_F(EventTest, SetDataTakesTheStringsAndGetDataAnswersTheRecord)
{
    IAttribute* e = MakeAtrEvent(entity);
    // The strings are handed over as made, and the checks below expect the event to hold these
    // very pointers.
    MSGS_AtrEventData d{EVT_DBLCLICK, ACT_RUNSCRIPT, 7, MakeStr(u"say"), MakeStr(u"Say it")};
    e->AtrSetData(&d);
    MSGS_AtrEventData* mine = Data(e);
    EXPECT_EQ(mine->event, uint32_t(EVT_DBLCLICK));
    EXPECT_EQ(mine->action, ACT_RUNSCRIPT);
    EXPECT_EQ(mine->referenceId, 7u);
    EXPECT_EQ(mine->script, d.script);   // owned by the event now
    EXPECT_EQ(mine->label, d.label);
    // The Str getters hand out the stored string objects themselves; the plain getters give text.
    EXPECT_EQ(e->Msg(MSG_AtrGetTextStr, nullptr), d.script);
    EXPECT_EQ(e->Msg(MSG_AtrGetLabelStr, nullptr), d.label);

    // No strings given: the event keeps empty ones.
    MSGS_AtrEventData none{EVT_LEFTCLICK, 0, 0, nullptr, nullptr};
    // Null strings leave empty texts, not null ones.
    e->AtrSetData(&none);
    EXPECT_EQ(Text(e->Msg(MSG_AtrGetText, nullptr)), u"");
    EXPECT_EQ(Text(e->Msg(MSG_AtrGetLabel, nullptr)), u"");
}

TEST_F(EventTest, KindAndTypeNamesAndTheEditDialog)
{
    IAttribute* e = MakeAtrEvent(entity);
    EXPECT_EQ(Text(e->Msg(MSG_AtrKindName, nullptr)), u"Event");
    EXPECT_EQ(Text(e->Msg(MSG_EntTypeName, nullptr)), u"Attribute");
    EXPECT_EQ(MsgU32(e->Msg(MSG_DbOType, nullptr)), 0x600FEu);
    EXPECT_EQ(e->Msg(MSG_EntGetDoc, nullptr), &eventDoc);
    // Editing calls the command manager's attribute dialog maker with no asker. The owner entity,
    // not the attribute, is what the dialog gets.
    e->AtrEdit();
    ASSERT_EQ(EventUi().atrEdits.size(), 1u);
    EXPECT_EQ(EventUi().atrEdits[0], entity);
    EXPECT_EQ(cmdMgr.calls.back().name, kMakerDlgAtrEdit);
    EXPECT_EQ(cmdMgr.calls.back().asker, nullptr);

    // Where the dialog is not available the edit opens nothing and answers 0.
    cmdMgr.makers.clear();
    // Both with the maker gone and with no command manager at all, MSG_AtrEdit answers null and
    // the edit log stays at its one entry.
    EXPECT_EQ(e->Msg(MSG_AtrEdit, nullptr), nullptr);
    pgp[hCmdMgr] = nullptr;
    EXPECT_EQ(e->Msg(MSG_AtrEdit, nullptr), nullptr);
    EXPECT_EQ(EventUi().atrEdits.size(), 1u);
}

TEST_F(EventTest, TheListingNamesTheTypeAndTheActionThroughTheirTables)
{
    // Type and action appear by their display names from the tables, not as raw numbers.
    IAttribute* e = Event(EVT_DBLCLICK, ACT_OPENMAXCONTAINER, u"plan");
    EXPECT_EQ(Listing(e), u"Attribute: Event Action\n    eventtype: Double_Click\n    actiontype: Open Maximized Container\n"
                          u"    script: plan\n");
}

// Keeps the fields an event reports, with the depth each came at.
class EventFieldRecorder : public IMObject {
public:
    // One record for each MSG_MDMDataItem. The strings are copied so they outlive the message, and
    // a null display becomes empty.
    struct Field {
        std::u16string key;
        void* data;
        uint32_t type;
        const char16_t* texts;
        const void* table;
        std::u16string display;
        uint32_t flags;
        int32_t depth;
    };
    // Every other message is ignored, and every message answers null.
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_MDMDataItem) {
            auto* m = static_cast<MSGS_MDMDataItem*>(parm);
            // Depth is read from the shared parameter as each item arrives, which shows how the
            // event nests its fields.
            fields.push_back({m->key, m->data, m->type, m->texts, m->table, m->display ? m->display : u"", m->flags,
                              m->parm->depth});
        }
        return nullptr;
    }
    std::vector<Field> fields;
};

TEST_F(EventTest, TheMetadataHeadingNamesTheEventTypeAndTheFieldsFollowBelowIt)
{
    IAttribute* e = Event(EVT_DROPON, ACT_DROPCOMMAND, u"COPY");
    EventFieldRecorder rec;
    // Collect mode over the event itself, starting at depth 0.
    MDPARM parm{nullptr, 0, 0, 0, e, MDMODE_COLLECT};
    MSGS_MDMEnumObjData m{&parm, &rec};
    e->Msg(MSG_MDMEnumObjData, &m);
    // The depth is back at 0 after enumeration, so the event undoes whatever nesting it added.
    EXPECT_EQ(parm.depth, 0);
    const auto& f = rec.fields;
    // One heading item followed by five fields.
    ASSERT_EQ(f.size(), 6u);
    EXPECT_EQ(f[0].key, u"event_atr");
    EXPECT_EQ(f[0].type, uint32_t{MDT_TEXT2});
    // The heading's data is the drop-onto type's display name. Its texts slot carries the event
    // object itself rather than a string.
    EXPECT_EQ(Text(f[0].data), u"Drop Onto Entity");
    EXPECT_EQ(f[0].texts, reinterpret_cast<const char16_t*>(static_cast<IMObject*>(e)));
    EXPECT_EQ(f[0].display, u"event");
    EXPECT_EQ(f[0].flags, 4u);
    struct Expected {
        const char16_t* key;
        uint32_t type;
        void* data;
        const char16_t* display;
    };
    MSGS_AtrEventData* d = Data(e);
    // Fields point into the event's own data, so values written through them land in the event.
    // Only the two enums carry a display name.
    const Expected rows[] = {
        {u"event", MDT_ENUM, &d->event, u"event type"},
        {u"actiontype", MDT_ENUM, &d->action, u"action type"},
        {u"referenceId", MDT_UINT32, &d->referenceId, u""},
        {u"script", MDT_STR, &d->script, u""},
        {u"label", MDT_STR, &d->label, u""},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(f[i + 1].key, rows[i].key);
        EXPECT_EQ(f[i + 1].type, rows[i].type);
        EXPECT_EQ(f[i + 1].data, rows[i].data);
        EXPECT_EQ(f[i + 1].display, rows[i].display);
        EXPECT_EQ(f[i + 1].flags, 0u);
        // Each field arrives one level below the heading.
        EXPECT_EQ(f[i + 1].depth, 1);
    }
    // The two enums point at the shared name and value tables.
    EXPECT_EQ(f[1].texts, kEventTypeNames);
    EXPECT_EQ(f[1].table, kEventTypeValues);
    EXPECT_EQ(f[2].texts, kActionTypeNames);
    EXPECT_EQ(f[2].table, kActionTypeValues);
}

TEST_F(EventTest, TooltipsShowTheNameOfWhatOpensBelowRightOfTheMouse)
{
    // Tips go to the current canvas, set in the global table for this test and cleared at its end.
    auto* canvas = new CControl(nullptr, 1);
    pgp[hCurCanvas] = canvas;
    struct Case {
        uint32_t action;
        bool shown;
    };
    // Only the three opening actions show their target. Script, program and no action show nothing
    // and answer false.
    const Case cases[] = {{ACT_SHELLOPEN, true}, {ACT_OPENDOC, true}, {ACT_OPENURL, true},
                          {ACT_RUNSCRIPT, false}, {ACT_RUNPROGRAM, false}, {ACT_NOTHING, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        EventUi().tips.clear();
        IAttribute* e = Event(EVT_LEFTCLICK, c.action, u"http://example.test");
        EXPECT_EQ(e->AtrTooltipText(100, 200), c.shown);
        if (!c.shown) {
            EXPECT_TRUE(EventUi().tips.empty());
            continue;
        }
        ASSERT_EQ(EventUi().tips.size(), 1u);
        EXPECT_EQ(EventUi().tips[0].owner, canvas);
        // The tip sits 12 to the right of and 23 below the point passed: (100, 200) gives (112,
        // 223).
        EXPECT_EQ(EventUi().tips[0].x, 112);
        EXPECT_EQ(EventUi().tips[0].y, 223);
        EXPECT_EQ(EventUi().tips[0].text, u"http://example.test");
    }
    pgp[hCurCanvas] = nullptr;
    canvas->Release();
}

TEST_F(EventTest, ADuplicateKeepsTypeActionAndTextsButNotTheReference)
{
    IAttribute* e = Event(EVT_DBLCLICK, ACT_OPENDOC, u"/tmp/plan.kvd");
    e->Msg(MSG_AtrSetLabel, const_cast<char16_t*>(u"Plan"));
    e->Msg(MSG_AtrSetRefId, MsgParm(9));
    auto* target = new FilledEntity(&eventDoc, nullptr);
    // The target entity becomes the copy's parent.
    MSGS_EntDuplicate m{0, target};
    auto* copy = static_cast<IAttribute*>(e->Msg(MSG_EntDuplicate, &m));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->DbParent(), static_cast<IDbObject*>(target));
    EXPECT_EQ(Data(copy)->event, uint32_t(EVT_DBLCLICK));
    EXPECT_EQ(Data(copy)->action, ACT_OPENDOC);
    // The copy's reference resets to 0, while type, action and both texts carry over.
    EXPECT_EQ(Data(copy)->referenceId, 0u);
    EXPECT_NE(Data(copy)->script, Data(e)->script);   // a copy, not the same string
    EXPECT_EQ(Text(copy->Msg(MSG_AtrGetText, nullptr)), u"/tmp/plan.kvd");
    EXPECT_EQ(Text(copy->Msg(MSG_AtrGetLabel, nullptr)), u"Plan");
    target->Release();
}

// ---- actions, run by an event made here ----

TEST_F(EventTest, OpeningActionsReachTheShellTheDocumentManagerAndTheDocument)
{
    // Open Document falls back to the shell when the manager cannot load.
    for (bool loads : {true, false}) {
        SCOPED_TRACE(loads);
        opened.clear();
        std::u16string loadedPath;
        // The hook stands in for the manager's load and checks that the call asks to open with no
        // placement. When it answers null, the path goes to the shell instead.
        docMgr.hook = [&](uint32_t id, void* parm, void** r) {
            if (id != MSG_DMgrLoadDoc)
                return false;
            auto* m = static_cast<MSGS_DMgrLoadDoc*>(parm);
            loadedPath = m->path;
            EXPECT_EQ(m->placement, nullptr);
            EXPECT_EQ(m->open, 1);
            *r = loads ? static_cast<void*>(&eventDoc) : nullptr;
            return true;
        };
        // Perform answers 1 whether or not the manager loaded the document.
        EXPECT_EQ(MsgU32(Event(EVT_LEFTCLICK, ACT_OPENDOC, u"/tmp/a b.kvd")->AtrPerform()), 1u);
        EXPECT_EQ(loadedPath, u"/tmp/a b.kvd");
        EXPECT_EQ(opened, loads ? std::vector<std::u16string>{} : std::vector<std::u16string>{u"/tmp/a b.kvd"});
    }
    docMgr.hook = nullptr;

    opened.clear();
    EXPECT_EQ(MsgU32(Event(EVT_LEFTCLICK, ACT_SHELLOPEN, u"/tmp/x.txt")->AtrPerform()), 1u);
    EXPECT_EQ(MsgU32(Event(EVT_LEFTCLICK, ACT_OPENURL, u"%Documents")->AtrPerform()), 1u);
    // An address goes as it stands, a path expanded.
    EXPECT_EQ(opened, (std::vector<std::u16string>{u"/tmp/x.txt", u"%Documents"}));

    // The container opens in a view of the document, maximized when asked.
    docMgr.hook = [](uint32_t id, void* parm, void**) {
        // Only the default window rectangle is answered; every other manager message falls
        // through.
        if (id == MSG_DMgrDefaultWinRect)
            *static_cast<WINPLACE*>(parm) = WINPLACE{0, 10, 20, 300, 200, 0};
        return false;
    };
    std::vector<WINPLACE> places;
    std::vector<IMObject*> shown;
    eventDoc.hook = [&](uint32_t id, void* parm, void**) {
        if (id == MSG_DocShowView) {
            auto* m = static_cast<MSGS_DocShowView*>(parm);
            // A missing placement is logged as a zeroed WINPLACE, so the two opens can be
            // compared.
            places.push_back(m->placement ? *m->placement : WINPLACE{});
            shown.push_back(m->sheet);
            EXPECT_EQ(m->kind, 1u);
        }
        return false;
    };
    EXPECT_EQ(MsgU32(Event(EVT_DBLCLICK, ACT_OPENCONTAINER, u"")->AtrPerform()), 1u);
    EXPECT_EQ(MsgU32(Event(EVT_DBLCLICK, ACT_OPENMAXCONTAINER, u"")->AtrPerform()), 1u);
    ASSERT_EQ(places.size(), 2u);
    // A plain open passes no placement. The maximized open takes the manager's default rectangle
    // with flags set to 1.
    EXPECT_EQ(places[0].width, 0);
    EXPECT_EQ(places[1].width, 300);
    EXPECT_EQ(places[1].flags, 1u);
    // Both views show the event's own entity as the sheet.
    EXPECT_EQ(shown, (std::vector<IMObject*>{entity, entity}));
    docMgr.hook = nullptr;
}

TEST_F(EventTest, ProgramsStartSplitIntoProgramAndArgumentsWithoutAShell)
{
    // Quotes group the path. The arguments' single quotes and $(id) reach the program as literal
    // words, since no shell reads them.
    EXPECT_EQ(MsgU32(Event(EVT_LEFTCLICK, ACT_RUNPROGRAM, u"/opt/\"my tools\"/run -x 'a;b' $(id)")->AtrPerform()), 1u);
    EXPECT_EQ(MsgU32(Event(EVT_LEFTCLICK, ACT_RUNPROGRAMWAIT, u"/bin/true")->AtrPerform()), 1u);
    EXPECT_EQ(MsgU32(Event(EVT_LEFTCLICK, ACT_RUNPROGRAM, u"")->AtrPerform()), 1u);   // nothing to run
    // The empty line started nothing, so there are only two runs.
    ASSERT_EQ(system->runs.size(), 2u);
    EXPECT_EQ(system->runs[0].path, u"/opt/my tools/run");
    // wait is 0 for run program and 1 for run and wait.
    EXPECT_EQ(system->runs[0].wait, 0);
    // The arguments travel as one string; splitting it with the host library's splitter recovers
    // the words.
    const auto args = hk::SplitArguments(hk::Utf16ToUtf8(system->runs[0].args));
    EXPECT_EQ(args, (std::vector<std::string>{"-x", "'a;b'", "$(id)"}));
    EXPECT_EQ(system->runs[1].path, u"/bin/true");
    EXPECT_EQ(system->runs[1].args, u"");
    EXPECT_EQ(system->runs[1].wait, 1);
}

TEST_F(EventTest, AProgramLineReachesTheSystemAsTheWordsOfItsExpansion)
{
    // Covers a bare program, plain words, a quoted folder with a blank, an empty quoted argument,
    // tabs and runs of spaces, and a path variable both bare and quoted.
    const char16_t* lines[] = {
        u"/bin/prog",
        u"/bin/prog a b",
        u"/with/\"blank dir\"/prog \"one arg\" two",
        u"/bin/prog \"\" x",
        u"/bin/prog\tx   y ",
        u"%Documents/tool \"%Documents\"",
    };
    for (const char16_t* line : lines) {
        SCOPED_TRACE(hk::Utf16ToUtf8(line));
        ObjRef<IStr> expanded(MakeStr(line));
        // The expected words come from expanding the line and then splitting it. The event must
        // match that, with the first word as the program and the rest as arguments.
        expanded->StrExpandPath();
        const auto words = hk::SplitArguments(hk::Utf16ToUtf8(expanded->StrText()));
        ASSERT_FALSE(words.empty());
        system->runs.clear();
        Event(EVT_LEFTCLICK, ACT_RUNPROGRAM, line)->AtrPerform();
        ASSERT_EQ(system->runs.size(), 1u);
        EXPECT_EQ(hk::Utf16ToUtf8(system->runs[0].path), words[0]);
        EXPECT_EQ(hk::SplitArguments(hk::Utf16ToUtf8(system->runs[0].args)),
                  std::vector<std::string>(words.begin() + 1, words.end()));
    }
}

TEST_F(EventTest, ABareProgramNameIsLeftForThePathNotTakenFromTheCurrentFolder)
{
    // A program of the same name planted in the current folder must not be
    // the one that runs.
    char folder[] = "/tmp/kvcwd-XXXXXX";
    // mkdtemp replaces the X's with a unique name and creates the folder.
    ASSERT_NE(::mkdtemp(folder), nullptr);
    const std::string planted = std::string(folder) + "/xterm";
    { std::FILE* f = std::fopen(planted.c_str(), "w"); ASSERT_NE(f, nullptr); std::fclose(f); }
    ::chmod(planted.c_str(), 0755);
    char before[4096];
    ASSERT_NE(::getcwd(before, sizeof before), nullptr);
    // From inside the folder, the planted file is reachable by its bare name.
    ASSERT_EQ(::chdir(folder), 0);
    system->runs.clear();
    Event(EVT_LEFTCLICK, ACT_RUNPROGRAM, u"xterm -e top")->AtrPerform();
    // The folder is restored before the assertions, so a failing check cannot leave later tests in
    // the temporary folder.
    EXPECT_EQ(::chdir(before), 0);
    ASSERT_EQ(system->runs.size(), 1u);
    // The path stays the bare name for the system to resolve; it is not turned into the planted
    // file's path.
    EXPECT_EQ(system->runs[0].path, u"xterm");
    EXPECT_EQ(hk::SplitArguments(hk::Utf16ToUtf8(system->runs[0].args)), (std::vector<std::string>{"-e", "top"}));
    ::unlink(planted.c_str());
    ::rmdir(folder);
}

TEST_F(EventTest, ATrustedWaitingProgramReallyRunsToItsEnd)
{
    char folder[] = "/tmp/kvevent-XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    const std::string mark = std::string(folder) + "/ran";
    // The real system replaces the double for this one perform only, and the double is put back
    // before any check.
    pgp[hSystem] = realSystem;
    const std::u16string line = u"/usr/bin/touch " + hk::Utf8ToUtf16(mark);
    // Run and wait with touch, which creates the mark file in the temporary folder.
    EXPECT_EQ(MsgU32(Event(EVT_LEFTCLICK, ACT_RUNPROGRAMWAIT, line.c_str())->AtrPerform()), 1u);
    pgp[hSystem] = system;
    // Waited for: the program's work is done when the action answers.
    EXPECT_EQ(::access(mark.c_str(), F_OK), 0);
    ::unlink(mark.c_str());
    ::rmdir(folder);
}

TEST_F(EventTest, ScriptsObjectCommandsAndTheScriptEditor)
{
    // A script made here with several lines runs whole, as one text.
    Event(EVT_LEFTCLICK, ACT_RUNSCRIPT, u"LINE 0,0 1,1\nZOOM E")->AtrPerform();
    Event(EVT_LEFTCLICK, ACT_RUNSCRIPT, u"")->AtrPerform();   // empty: nothing runs
    EXPECT_EQ(ran, (std::vector<std::u16string>{u"LINE 0,0 1,1\nZOOM E"}));

    // An object command goes to the owner, then up its parents.
    auto* child = new FilledEntity(&eventDoc, entity);
    // The event belongs to the child. RUN; is taken somewhere along the child and its parents, so
    // perform answers 1.
    IAttribute* taken = MakeAtrEvent(child, EVT_LEFTCLICK, ACT_OBJECTCOMMAND, u"RUN;", nullptr);
    EXPECT_EQ(MsgU32(taken->AtrPerform()), 1u);
    // A command that nobody along the chain takes answers 0.
    IAttribute* refused = MakeAtrEvent(child, EVT_LEFTCLICK, ACT_OBJECTCOMMAND, u"NOSUCH;", nullptr);
    EXPECT_EQ(MsgU32(refused->AtrPerform()), 0u);

    IAttribute* edit = Event(EVT_LEFTCLICK, ACT_EDITSCRIPT, u"x");
    // Edit script opens the text editor on the event itself and answers 1.
    EXPECT_EQ(MsgU32(edit->AtrPerform()), 1u);
    EXPECT_EQ(EventUi().textEdits, (std::vector<IMObject*>{edit}));
}

TEST_F(EventTest, MoveAndCopyToContainerTakeTheDroppedObjectIn)
{
    entity->takesDrops = true;
    struct Case {
        uint32_t action;
        uint32_t answer;
    };
    // Move answers DROP_ACCEPTED and copy answers DROP_COPY. In both cases the dropped entity ends
    // up under the receiver.
    for (const Case c : {Case{ACT_MOVETOCONTAINER, DROP_ACCEPTED}, Case{ACT_COPYTOCONTAINER, DROP_COPY}}) {
        SCOPED_TRACE(c.action);
        auto* dropped = new FilledEntity(&eventDoc, nullptr);
        IAttribute* e = Event(EVT_DROPRCV, c.action, u"");
        EXPECT_EQ(MsgU32(e->AtrPerform(dropped)), c.answer);
        EXPECT_EQ(dropped->DbParent(), static_cast<IDbObject*>(entity));
        // With no dropped object the receiver refuses.
        EXPECT_EQ(MsgU32(e->AtrPerform(nullptr)), uint32_t(DROP_REFUSED));
        dropped->Release();
    }
}

// ---- drop commands ----

class DropCommandTest : public EventTest {
protected:
    // Every drop command needs a receiver that takes drops. The dropped entity lives in its own
    // document, so messages sent to each document can be told apart.
    void SetUp() override
    {
        EventTest::SetUp();
        entity->takesDrops = true;
        dropped = new FilledEntity(&droppedDoc, nullptr);
    }
    void TearDown() override
    {
        if (dropped)
            dropped->Release();
        EventTest::TearDown();
    }
    uint32_t Drop(const char16_t* script)
    {
        // Each call makes a fresh drop-receive event, so one test can run several commands in a
        // row.
        return MsgU32(Event(EVT_DROPRCV, ACT_DROPCOMMAND, script)->AtrPerform(dropped));
    }

    EventDocDouble droppedDoc;
    FilledEntity* dropped = nullptr;
};

TEST_F(DropCommandTest, SetFillColourTakesTheArgumentOrTheReceiversFill)
{
    // The keyword before the semicolon matches in any case, and the argument after it becomes the
    // fill colour.
    EXPECT_EQ(Drop(u"setfcolor;255"), uint32_t(DROP_SENDBACK));
    EXPECT_EQ(dropped->fill.color, 255u);
    EXPECT_EQ(dropped->fill.styleId, 7u);   // only the colour word changes

    entity->fill.color = 0xABCDEF;
    // With no argument, the receiver's fill colour is taken.
    EXPECT_EQ(Drop(u"SETFCOLOR"), uint32_t(DROP_SENDBACK));
    EXPECT_EQ(dropped->fill.color, 0xABCDEFu);

    // A receiver without a fill and no argument changes nothing.
    entity->hasFill = false;
    EXPECT_EQ(Drop(u"SetFColor;"), uint32_t(DROP_SENDBACK));
    EXPECT_EQ(dropped->fill.color, 0xABCDEFu);
}

TEST_F(DropCommandTest, KeywordsAnswerWhatTheDragCommandDoesNext)
{
    struct Case {
        const char16_t* script;
        uint32_t answer;
    };
    // The keyword must match whole: SETFCOLORX and an empty keyword before ';' are refused, as are
    // an unknown word and an empty script.
    const Case cases[] = {
        {u"COPY", DROP_COPY},         {u"copy;x", DROP_COPY},        {u"TXBIGGER", DROP_SENDBACK},
        {u"txsmaller", DROP_SENDBACK}, {u"PRINT", DROP_SENDBACK},     {u"NOSUCH", DROP_REFUSED},
        {u"", DROP_REFUSED},          {u"SETFCOLORX;1", DROP_REFUSED}, {u";ERASE", DROP_REFUSED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(hk::Utf16ToUtf8(c.script));
        EXPECT_EQ(Drop(c.script), c.answer);
    }
    // TXBIGGER scales the dropped object by 1.6 and TXSMALLER by 0.625, which undoes it: 1.6 ×
    // 0.625 = 1.
    EXPECT_EQ(dropped->scales, (std::vector<double>{1.6, 0.625}));
    // PRINT asks the document manager once, passing the dropped object.
    EXPECT_EQ(docMgr.Count(MSG_DMgrPrintWith), 1);
    EXPECT_EQ(docMgr.LastParm(MSG_DMgrPrintWith), static_cast<IMObject*>(dropped));
}

TEST_F(DropCommandTest, LineColourAndLayerGoOneWayOrWithShiftTheOther)
{
    // SETLCOLOR without an argument copies the receiver's line colour; with one, it sets that
    // colour.
    entity->Props()[ENTPROP_COLOR] = 0x11;
    EXPECT_EQ(Drop(u"SETLCOLOR"), uint32_t(DROP_SENDBACK));
    EXPECT_EQ(dropped->Props()[ENTPROP_COLOR], 0x11u);
    EXPECT_EQ(Drop(u"setlcolor;99"), uint32_t(DROP_SENDBACK));
    EXPECT_EQ(dropped->Props()[ENTPROP_COLOR], 99u);

    // UPDLAYER gives the dropped object its document's current layer, here 12.
    droppedDoc.answers[MSG_LayerGetCurId] = MsgParm(12);
    EXPECT_EQ(Drop(u"UPDLAYER"), uint32_t(DROP_SENDBACK));
    EXPECT_EQ(dropped->Props()[ENTPROP_LAYER], 12u);
    // Shift turns the direction: the dropped object's layer, 4, becomes its document's current
    // layer.
    shift = true;
    dropped->Props()[ENTPROP_LAYER] = 4;
    EXPECT_EQ(Drop(u"UPDLAYER"), uint32_t(DROP_SENDBACK));
    EXPECT_EQ(droppedDoc.Count(MSG_LayerSetCur), 1);
    EXPECT_EQ(MsgU32(droppedDoc.LastParm(MSG_LayerSetCur)), 4u);
}

TEST_F(DropCommandTest, UpdateColoursTakesTheDocumentsStyleOrWithShiftGivesItBack)
{
    // The dropped document answers with its current line colour, third colour, line style, width
    // and fill for UPDCOLORS to copy onto the dropped object.
    droppedDoc.answers[MSG_DocGetLineColor] = MsgParm(0x22);
    droppedDoc.answers[MSG_EntGetColor] = MsgParm(0x33);
    droppedDoc.answers[MSG_LStyleGetCurId] = MsgParm(5);
    droppedDoc.answers[MSG_DrawGetLineWidth] = MsgParm(3);
    droppedDoc.fill = MSGS_FStyleFillRec{2, 0x44, 1};
    EXPECT_EQ(Drop(u"UPDCOLORS"), uint32_t(DROP_SENDBACK));
    EXPECT_EQ(dropped->Props()[ENTPROP_COLOR], 0x22u);
    EXPECT_EQ(dropped->color3, 0x33u);
    EXPECT_EQ(dropped->fill.color, 0x44u);
    EXPECT_EQ(dropped->Props()[ENTPROP_LSTYLE], 5u);
    EXPECT_EQ(dropped->Props()[ENTPROP_WEIGHT], 3u);

    // With shift, the dropped object's values go back to its document instead.
    shift = true;
    dropped->fill.color = 0x55;
    EXPECT_EQ(Drop(u"updcolors"), uint32_t(DROP_SENDBACK));
    EXPECT_EQ(droppedDoc.fill.color, 0x55u);
    EXPECT_EQ(MsgU32(droppedDoc.LastParm(MSG_LStyleSetCur)), 5u);
    EXPECT_EQ(MsgU32(droppedDoc.LastParm(MSG_DrawSetLineWidth)), 3u);
    EXPECT_EQ(droppedDoc.Count(MSG_EntSetColor), 2);   // the line colour and the third one
}

TEST_F(DropCommandTest, MakeContainerAndEraseActOnTheDroppedObject)
{
    dropped->takesDrops = true;
    EXPECT_EQ(Drop(u"MAKECONTAINER"), uint32_t(DROP_SENDBACK));
    ASSERT_EQ(EventsOf(dropped, EVT_DROPRCV).size(), 1u);
    EXPECT_EQ(Data(EventsOf(dropped, EVT_DROPRCV)[0])->action, ACT_MOVETOCONTAINER);
    EXPECT_EQ(EventsOf(dropped, EVT_DBLCLICK).size(), 1u);

    // The dropped object is given up: the reference the drop handed over goes.
    dropped->AddRef();
    pgp[hActiveObj] = dropped;
    EXPECT_EQ(Drop(u"erase"), uint32_t(DROP_USEDUP));
    // Erase clears the active object slot and answers DROP_USEDUP.
    EXPECT_EQ(pgp[hActiveObj], nullptr);
    EXPECT_EQ(dropped->RefCount(), 1);
}

} // namespace
