// The entity base class: clicks and the "Select action:" popup, object
// commands, link points, erasing, layers, resize handles, drops, tooltips
// and the container test, against doubles of the window manager, the
// document and the attributes.

#include "EntityFixture.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// The resize command's double: the entities it was started on.
std::vector<IEntity*> g_resizeStarts;
// The entity editor's double: the objects it was opened on.
std::vector<IMObject*> g_editorOpens;
// The owners the attribute edit dialog was opened on.
std::vector<IMObject*> g_atrEdits;

// Stand in for the command engine's start of the RESIZE command and the
// editing dialogs, registered by name as their own parts will register them.
IMObject* ResizeStartDouble(IMObject* entity, IMObject*)
{
    // Makers answer what the registry hands back to the caller; these answer null after recording
    // their object, so nothing is started for real.
    g_resizeStarts.push_back(static_cast<IEntity*>(entity));
    return nullptr;
}

IMObject* EntEditDouble(IMObject* object, IMObject*)
{
    g_editorOpens.push_back(object);
    return nullptr;
}

IMObject* AtrEditDouble(IMObject* owner, IMObject*)
{
    g_atrEdits.push_back(owner);
    return nullptr;
}

} // namespace

namespace {

// Distinct values the document recorder answers, so each test can tell the merge layer, the
// current layer and the menu set apart.
constexpr uint32_t kMergeLayer = 77;
constexpr uint32_t kCurrentLayer = 5;
constexpr uint32_t kMenuSet = 900;

class EntityTest : public EntityFixture {
protected:
    // The three makers are registered after the fixture's SetUp so that keywords reach the
    // doubles; the globals are cleared because they live at namespace scope and would keep the
    // last test's calls.
    void SetUp() override
    {
        EntityFixture::SetUp();
        doc.answers[MSG_LayerGetMergeId] = MsgParm(kMergeLayer);
        doc.answers[MSG_LayerGetCurId] = MsgParm(kCurrentLayer);
        doc.answers[MSG_DocGetMenuSet] = MsgParm(kMenuSet);
        entity = new TestEntity(&doc, nullptr);
        // A left press at (40, 50) on the recorder control; tests copy it and check these values
        // after the entity has kept its own copy.
        pkt = MOUSEPKT{MC_LDOWN, 40, 50, 0, &control, nullptr, 0, 0, 0};
        g_resizeStarts.clear();
        g_editorOpens.clear();
        g_atrEdits.clear();
        cmdMgr.Register(kMakerCmdResize, &ResizeStartDouble);
        cmdMgr.Register(kMakerDlgEntEdit, &EntEditDouble);
        cmdMgr.Register(kMakerDlgAtrEdit, &AtrEditDouble);
    }
    void TearDown() override
    {
        // A test that swaps in its own entity leaves the new one here, so this release ends
        // whichever entity is current.
        if (entity)
            entity->Release();
        EntityFixture::TearDown();
    }
    // The entity's keyword handling reads the text and answers 1 when a keyword ran, 0 otherwise,
    // as the keyword tests expect.
    void* Run(const char16_t* text) { return entity->Msg(MSG_ScriptRunText, const_cast<char16_t*>(text)); }
    // The entity's events of a type, whatever made them.
    size_t EventCount(IMObject* owner, uint32_t type)
    {
        size_t n = 0;
        // Each find starts after the event found last, so n counts every event of the type until
        // the search answers null.
        for (IMObject* e = nullptr;; ++n) {
            MSGS_DbFindEvent m{type, static_cast<IDbObject*>(e)};
            e = static_cast<IMObject*>(owner->Msg(MSG_DbFindEvent, &m));
            if (!e)
                return n;
        }
    }

    TestEntity* entity = nullptr;
    MsgRecorder control;
    MOUSEPKT pkt{};
};

TEST_F(EntityTest, ConstructionSetsUndoableVisibleAndClearsTheFlags)
{
    // A new entity is undoable and visible, its flags word is 0 and its property block is the one
    // Props exposes.
    EXPECT_TRUE(MsgBool(entity->Msg(MSG_DbIsUndoable, nullptr)));
    EXPECT_TRUE(MsgBool(entity->Msg(MSG_DbIsVisible, nullptr)));
    EXPECT_EQ(entity->Props()[ENTPROP_FLAGS], 0u);
    EXPECT_EQ(entity->EntGetProps(), entity->Props());
    EXPECT_EQ(entity->EntGetDoc(), &doc);
    EXPECT_EQ(entity->EntKindCode(), ENTKIND_BASE);
    EXPECT_TRUE(MsgBool(entity->Msg(MSG_EntIsEntity, nullptr)));
}

TEST_F(EntityTest, CopyTakesEveryFieldAndAssignmentToo)
{
    entity->Props()[ENTPROP_COLOR] = 0xFF112233u;
    entity->Props()[ENTPROP_LAYER] = 9;
    entity->EntSetFactory(true);
    TestEntity copy(*entity);
    EXPECT_EQ(copy.Props()[ENTPROP_COLOR], 0xFF112233u);
    EXPECT_EQ(copy.EntLayerId(), 9u);
    EXPECT_TRUE(copy.EntIsFactory());
    EXPECT_EQ(copy.EntGetDoc(), &doc);
    // The copy has its own property block with the same values, so changing one entity's
    // properties cannot change the other's.
    EXPECT_NE(copy.EntGetProps(), entity->EntGetProps());   // its own block
    MsgRecorder otherDoc;
    TestEntity other(&otherDoc, nullptr);
    // Assigning through the base class takes the source's document too, replacing otherDoc.
    static_cast<CDbEntity&>(other) = *entity;
    EXPECT_EQ(other.EntGetDoc(), &doc);
    EXPECT_EQ(other.Props()[ENTPROP_LAYER], 9u);
    // The copies are snapshots outside the tree: unlink them before they go.
    copy.Msg(MSG_DbRemove, nullptr);
    other.Msg(MSG_DbRemove, nullptr);
}

// ---- clicks ----

enum class Click { Left, Right, Double };

struct ClickCase {
    const char* name;
    Click click;
    bool shift;
    // events is how many events of the click's own type are added; singleAnswer is what each of
    // them answers when performed.
    int events;              // events of the click's type
    bool contents;           // a child entity
    uint32_t singleAnswer;   // what a single event answers
    uint32_t answer;
    int performed;
    bool popupMenu;          // the entity's popup menu opened
    bool container;          // the container window opened
};

TEST_F(EntityTest, ClicksRunEventsOrFallBackAsTheClickKindSays)
{
    // Worked cases: two left events answer 1 and perform none, since the choice waits for the
    // popup; a shifted right click skips its event but still opens the popup; a right event
    // answering 0 falls back to the popup.
    const ClickCase cases[] = {
        {"left, no event", Click::Left, false, 0, false, 1, 0, 0, false, false},
        {"left, one event", Click::Left, false, 1, false, 1, 1, 1, false, false},
        {"left, one event answering 0", Click::Left, false, 1, false, 0, 0, 1, false, false},
        {"left, shift", Click::Left, true, 1, false, 1, 0, 0, false, false},
        {"left, two events", Click::Left, false, 2, false, 1, 1, 0, false, false},
        {"right, no event", Click::Right, false, 0, false, 1, 1, 0, true, false},
        {"right, one event", Click::Right, false, 1, false, 1, 1, 1, false, false},
        {"right, one event answering 0", Click::Right, false, 1, false, 0, 1, 1, true, false},
        {"right, shift", Click::Right, true, 1, false, 1, 1, 0, true, false},
        {"double, no event, no contents", Click::Double, false, 0, false, 1, 0, 0, false, false},
        {"double, no event, contents", Click::Double, false, 0, true, 1, 1, 0, false, true},
        {"double, shift, contents", Click::Double, true, 1, true, 1, 1, 0, false, true},
        {"double, one event", Click::Double, false, 1, true, 1, 1, 1, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* e = new TestEntity(&doc, nullptr);
        const uint32_t type = c.click == Click::Left ? EVT_LEFTCLICK
                              : c.click == Click::Right ? EVT_RIGHTCLICK : EVT_DBLCLICK;
        // Events of other types never run.
        AddEvent(e, type == EVT_LEFTCLICK ? EVT_DBLCLICK : EVT_LEFTCLICK);
        std::vector<AtrDouble*> events;
        for (int i = 0; i < c.events; ++i) {
            events.push_back(AddEvent(e, type));
            events.back()->performAnswer = c.singleAnswer;
        }
        // A child entity is what gives the double-click its contents to open as a container view.
        if (c.contents)
            new TestEntity(&doc, e);
        // Whether shift is down is asked of the window manager, so the recorder's answer decides
        // each case.
        winMgr.answers[MSG_WinMgrIsShiftDown] = MsgParmBool(c.shift);
        winMgr.got.clear();
        doc.got.clear();
        const uint32_t msg = c.click == Click::Left ? MSG_EntLeftClick
                             : c.click == Click::Right ? MSG_EntRightClick : MSG_EntDblClick;
        MOUSEPKT p = pkt;
        EXPECT_EQ(MsgU32(e->Msg(msg, &p)), c.answer);
        int performed = 0;
        for (auto* ev : events)
            performed += int(ev->performed.size());
        EXPECT_EQ(performed, c.performed);
        EXPECT_EQ(winMgr.Count(MSG_WinMgrPopupMenu), c.popupMenu ? 1 : 0);
        EXPECT_EQ(doc.Count(MSG_DocShowView), c.container ? 1 : 0);
        if (c.performed == 1) {
            // A single event runs with the caller's own packet, not a copy.
            EXPECT_EQ(events[0]->performed[0], &p);
        }
        e->Release();
    }
}

TEST_F(EntityTest, RightClickPopupMenuNamesTheEntityItsMenuAndThePacketWindow)
{
    IWindow window(nullptr, 0);
    MOUSEPKT p = pkt;
    // With no control but a window, the entity takes the window as the control and writes it back
    // into the caller's packet.
    p.control = nullptr;
    p.window = &window;
    MSGS_WinMgrPopupMenu seen{};
    winMgr.hook = [&](uint32_t id, void* parm, void**) {
        if (id == MSG_WinMgrPopupMenu)
            seen = *static_cast<MSGS_WinMgrPopupMenu*>(parm);
        return false;
    };
    EXPECT_EQ(MsgU32(entity->Msg(MSG_EntRightClick, &p)), 1u);
    EXPECT_EQ(p.control, static_cast<IMObject*>(&window));   // the window became the control
    EXPECT_EQ(seen.control, static_cast<IMObject*>(&window));
    EXPECT_EQ(seen.target, static_cast<IMObject*>(entity));
    EXPECT_EQ(seen.x, 40);
    EXPECT_EQ(seen.y, 50);
    EXPECT_EQ(seen.menuSet, kMenuSet);
    // The popup's menu is the entity's kind code and the menu set is what the document answers.
    EXPECT_EQ(seen.menu, ENTKIND_BASE);

    // Neither a control nor a window: nothing opens.
    p.control = nullptr;
    p.window = nullptr;
    winMgr.got.clear();
    // With neither a control nor a window the right click answers 0 and no popup is asked for.
    EXPECT_EQ(MsgU32(entity->Msg(MSG_EntRightClick, &p)), 0u);
    EXPECT_EQ(winMgr.Count(MSG_WinMgrPopupMenu), 0);
}

TEST_F(EntityTest, TwoEventsWaitForTheChoiceWhichRunsWithTheKeptPacket)
{
    AtrDouble* first = AddEvent(entity, EVT_LEFTCLICK);
    AtrDouble* second = AddEvent(entity, EVT_LEFTCLICK);
    first->label = u"Open the plan";
    second->script = u"ZEXT;";
    MOUSEPKT kept{};
    second->performedPacket = &kept;
    MOUSEPKT p = pkt;
    // Two events of one type make the click answer 1 at once and run nothing until a choice comes
    // back through a selector notice.
    EXPECT_EQ(MsgU32(entity->Msg(MSG_EntLeftClick, &p)), 1u);
    EXPECT_TRUE(first->performed.empty());
    EXPECT_TRUE(second->performed.empty());
    // The caller's packet is gone by the time the user chooses.
    p = MOUSEPKT{};

    // A notice from another selector, or without data, runs nothing.
    MSGS_CtlSelectorNotify other{2, nullptr, second, 44};
    entity->Msg(MSG_CtlSelectorNotify, &other);
    MSGS_CtlSelectorNotify empty{0, nullptr, nullptr, CDbEntity::kSelectActionId};
    entity->Msg(MSG_CtlSelectorNotify, &empty);
    EXPECT_TRUE(second->performed.empty());

    MSGS_CtlSelectorNotify chosen{2, nullptr, second, CDbEntity::kSelectActionId};
    entity->Msg(MSG_CtlSelectorNotify, &chosen);
    ASSERT_EQ(second->performed.size(), 1u);
    // The chosen event runs with the kept packet, whose position and control are those of the
    // click that built the popup.
    EXPECT_NE(second->performed[0], static_cast<void*>(&p));
    EXPECT_EQ(kept.x, 40);
    EXPECT_EQ(kept.y, 50);
    EXPECT_EQ(kept.control, static_cast<IMObject*>(&control));
}

TEST_F(EntityTest, AChoiceRunsWithTheLatestClickThatBuiltAPopupOnTheEntity)
{
    AddEvent(entity, EVT_LEFTCLICK);
    AtrDouble* second = AddEvent(entity, EVT_LEFTCLICK);
    MOUSEPKT kept{};
    second->performedPacket = &kept;
    MOUSEPKT older = pkt;
    MOUSEPKT newer = pkt;
    newer.x = 70;
    newer.y = 80;
    entity->Msg(MSG_EntLeftClick, &older);
    // A second click replaces the packet kept from the first, so the choice below runs at (70,
    // 80).
    entity->Msg(MSG_EntLeftClick, &newer);
    MSGS_CtlSelectorNotify chosen{2, nullptr, second, CDbEntity::kSelectActionId};
    entity->Msg(MSG_CtlSelectorNotify, &chosen);
    EXPECT_EQ(kept.x, 70);
    EXPECT_EQ(kept.y, 80);

    // An entity that built no popup runs the choice with an empty click.
    TestEntity other(&doc, nullptr);
    kept = pkt;
    // An entity that never built a popup still runs the choice, with a zeroed packet written over
    // the preset one.
    other.Msg(MSG_CtlSelectorNotify, &chosen);
    EXPECT_EQ(kept.x, 0);
    EXPECT_EQ(kept.control, nullptr);
}

TEST_F(EntityTest, DoubleClickWithoutSubListRequirementOpensTheWindowUnlessAnEventRuns)
{
    MOUSEPKT p = pkt;
    // With no event the double-click opens the entity's view once; with an event answering 1 the
    // view stays shut; when that event answers 0 the view opens again, and the answer is 1 each
    // time.
    EXPECT_EQ(MsgU32(entity->OnDblClickNoSLRqd(&p)), 1u);
    EXPECT_EQ(doc.Count(MSG_DocShowView), 1);
    AtrDouble* e = AddEvent(entity, EVT_DBLCLICK);
    doc.got.clear();
    EXPECT_EQ(MsgU32(entity->OnDblClickNoSLRqd(&p)), 1u);
    EXPECT_EQ(e->performed.size(), 1u);
    EXPECT_EQ(doc.Count(MSG_DocShowView), 0);
    e->performAnswer = 0;
    EXPECT_EQ(MsgU32(entity->OnDblClickNoSLRqd(&p)), 1u);
    EXPECT_EQ(doc.Count(MSG_DocShowView), 1);
}

// ---- object commands ----

TEST_F(EntityTest, KeywordsMatchWholeWithoutRegardToCase)
{
    struct Case {
        const char16_t* text;
        uint32_t answer;
        bool factoryAfter;
    };
    // Traced in order: "factory;" sets the factory flag, "FACTORY" without a semicolon changes
    // nothing, "Factory;" clears it, and a trailing space makes "FACTORY; " unmatched.
    const Case cases[] = {
        {u"factory;", 1, true},    // small letters find "FACTORY;"
        {u"FACTORY", 0, true},     // no semicolon: no keyword, nothing changes
        {u"Factory;", 1, false},   // toggles back
        {u"FACTORY; ", 0, false},  // matched whole
        {u"RUN;", 1, false},
        {u"\n", 1, false},
        {u"NOSUCH;", 0, false},
        {u"", 0, false},
    };
    for (const auto& c : cases) {
        // Each char16_t is narrowed to char for the trace, which suits the plain letters used
        // here.
        SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
        EXPECT_EQ(MsgU32(Run(c.text)), c.answer);
        EXPECT_EQ(entity->EntIsFactory(), c.factoryAfter);
    }
}

TEST_F(EntityTest, EraseKeywordInSmallLettersErasesButWithoutSemicolonDoesNothing)
{
    // Without the semicolon the text is no keyword, so the entity stays unerased.
    EXPECT_EQ(MsgU32(Run(u"ERASE")), 0u);
    EXPECT_FALSE(entity->DbIsErased());
    EXPECT_EQ(MsgU32(Run(u"erase;")), 1u);
    EXPECT_TRUE(entity->DbIsErased());
}

TEST_F(EntityTest, ACarriageReturnGivesTheCurrentCommandAnEmptyText)
{
    std::u16string sent = u"unset";
    curCmd.hook = [&](uint32_t id, void* parm, void**) {
        if (id == MSG_CmdText)
            sent = static_cast<const char16_t*>(parm);
        return false;
    };
    // A leading carriage return hands the current command an empty text and answers 0; the ERASE
    // after it is not run.
    EXPECT_EQ(MsgU32(Run(u"\rERASE;")), 0u);
    EXPECT_EQ(sent, u"");
    EXPECT_FALSE(entity->DbIsErased());
}

TEST_F(EntityTest, ClickKeywordsAddAnEventEachTimeDropOnReusesItsOne)
{
    struct Case {
        const char16_t* text;
        uint32_t type;
        int afterTwice;
    };
    const Case cases[] = {
        {u"LCLICK;", EVT_LEFTCLICK, 2},
        {u"MCLICK;", EVT_MIDDLECLICK, 2},
        {u"RCLICK;", EVT_RIGHTCLICK, 2},
        {u"DBLCLICK;", EVT_DBLCLICK, 2},
        {u"DROPON;", EVT_DROPON, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        g_atrEdits.clear();
        // Each click keyword run twice leaves two events, except DROPON, which finds and reuses
        // its one event.
        EXPECT_EQ(MsgU32(Run(c.text)), 1u);
        EXPECT_EQ(MsgU32(Run(c.text)), 1u);
        EXPECT_EQ(int(EventCount(entity, c.type)), c.afterTwice);
        // Every keyword opens the edit dialog on the entity.
        EXPECT_EQ(g_atrEdits, (std::vector<IMObject*>{entity, entity}));
    }
}

TEST_F(EntityTest, DropReceiveKeywordNeedsAnEntityThatTakesDrops)
{
    // The keyword answers 1 either way, but makes no event and opens no dialog while the entity
    // takes no drops.
    EXPECT_EQ(MsgU32(Run(u"DROPRCV;")), 1u);
    EXPECT_EQ(EventCount(entity, EVT_DROPRCV), 0u);
    EXPECT_TRUE(g_atrEdits.empty());
    entity->takesDrops = true;
    Run(u"DROPRCV;");
    Run(u"DROPRCV;");
    EXPECT_EQ(EventCount(entity, EVT_DROPRCV), 1u);
    EXPECT_EQ(g_atrEdits.size(), 2u);
}

TEST_F(EntityTest, AttributeKeywordsOpenTheEditorOfTheRightAttribute)
{
    auto atrs = [&](uint32_t kind) {
        int n = 0;
        for (IMObject* a = nullptr;;) {
            MSGS_DbFindAtr m{kind, static_cast<IDbObject*>(a)};
            a = static_cast<IMObject*>(entity->Msg(MSG_DbFindAtr, &m));
            if (!a)
                return n;
            // Every attribute found must be one the editor double was opened on.
            EXPECT_NE(std::find(g_editorOpens.begin(), g_editorOpens.end(), a), g_editorOpens.end());
            ++n;
        }
    };
    // Running TOOLTIP twice finds the first tooltip again, while each TAG makes a new tag, giving
    // one tooltip, two tags and one toolbar below.
    Run(u"TOOLTIP;");
    Run(u"TOOLTIP;");
    Run(u"TAG;");
    Run(u"TAG;");
    Run(u"NAMETOOLBAR;");
    EXPECT_EQ(atrs(ATRTYPE_TOOLTIP), 1);   // found again the second time
    EXPECT_EQ(atrs(ATRTYPE_TAG), 2);       // always a new tag
    EXPECT_EQ(atrs(ATRTYPE_TOOLBAR), 1);
}

TEST_F(EntityTest, ResizeKeywordStartsTheResizeCommandOnTheEntity)
{
    EXPECT_EQ(MsgU32(Run(u"resize;")), 1u);
    ASSERT_EQ(g_resizeStarts.size(), 1u);
    EXPECT_EQ(g_resizeStarts[0], entity);
    // The resize start goes through the command manager by name, with a null asker.
    ASSERT_EQ(cmdMgr.calls.size(), 1u);
    EXPECT_EQ(cmdMgr.calls[0].name, kMakerCmdResize);
    EXPECT_EQ(cmdMgr.calls[0].asker, nullptr);
}

TEST_F(EntityTest, KeywordsWhoseServiceIsMissingStillAnswerAndChangeNothingElse)
{
    struct Case {
        const char* name;
        bool commandManager;   // there is one, with nothing registered
    };
    // Once with a command manager that has no maker registered, once with none at all; in both
    // cases the keywords must still answer 1.
    for (const Case& c : {Case{"nothing registered", true}, Case{"no command manager", false}}) {
        SCOPED_TRACE(c.name);
        cmdMgr.makers.clear();
        cmdMgr.calls.clear();
        // The slot is restored to null by TearDown in any case, so the null pass leaves nothing
        // behind.
        pgp[hCmdMgr] = c.commandManager ? &cmdMgr : nullptr;
        EXPECT_EQ(MsgU32(Run(u"RESIZE;")), 1u);
        // The event is still made; only its dialog does not open.
        const size_t before = EventCount(entity, EVT_LEFTCLICK);
        EXPECT_EQ(MsgU32(Run(u"LCLICK;")), 1u);
        EXPECT_EQ(EventCount(entity, EVT_LEFTCLICK), before + 1);
        EXPECT_TRUE(g_resizeStarts.empty());
        EXPECT_TRUE(g_atrEdits.empty());
        // The command manager records the RESIZE call even though it has no maker for it; without
        // a manager nothing is recorded.
        EXPECT_EQ(cmdMgr.CallsOf(kMakerCmdResize), c.commandManager ? 1u : 0u);
    }
}

TEST_F(EntityTest, ZoomAndCopyKeywordsStopQuietlyWithoutACanvas)
{
    // No canvas is set in this test, so these keywords answer 1 and stop without drawing or
    // zooming.
    for (const char16_t* kw : {u"ZEXT;", u"ZOBJ;", u"FACTORY1;"})
        EXPECT_EQ(MsgU32(Run(kw)), 1u);
}

// A drawing engine double: world units per pixel, the lines it is sent and
// the box it is zoomed to.
class EngineDouble : public IGeoProc {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        switch (id) {
        // Half a world unit per pixel, so a move of three pixels is 1.5 world units.
        case MSG_GPUnitsPerPixel: *static_cast<double*>(parm) = 0.5; return IM_RTN_TRUE;
        case MSG_GPLine2: lines.push_back(*static_cast<GLINE2D*>(parm)); return nullptr;
        case MSG_GPZoomBox: zoomed.push_back(*static_cast<GEXT3*>(parm)); return nullptr;
        }
        return nullptr;
    }
    std::vector<GLINE2D> lines;
    std::vector<GEXT3> zoomed;
};

TEST_F(EntityTest, FactoryCopyIsMovedThreePixelsRightAndDownAndDrawn)
{
    EngineDouble engine;
    MsgRecorder canvas;
    canvas.answers[MSG_CanvasGetGDraw] = static_cast<IGeoProc*>(&engine);
    pgp[hCurCanvas] = &canvas;
    auto* parent = new TestEntity(&doc, nullptr);
    auto* e = new TestEntity(&doc, parent);
    // The copy is moved 3 pixels × 0.5 = 1.5 units right and 1.5 units down, so lo (0, 0) becomes
    // (1.5, -1.5) and its first drawn line starts at x 1.5.
    EXPECT_EQ(MsgU32(e->Msg(MSG_ScriptRunText, const_cast<char16_t*>(u"FACTORY1;"))), 1u);
    ASSERT_EQ(e->duplicates.size(), 1u);
    TestEntity* copy = e->duplicates[0];
    // The copy is made under the original's parent, so it is no orphan and the parent's tree holds
    // it.
    EXPECT_EQ(copy->DbParent(), parent);
    EXPECT_DOUBLE_EQ(copy->lo.x, 1.5);
    EXPECT_DOUBLE_EQ(copy->lo.y, -1.5);
    EXPECT_DOUBLE_EQ(e->lo.x, 0.0);   // the original stays
    ASSERT_EQ(engine.lines.size(), 4u);
    EXPECT_DOUBLE_EQ(engine.lines[0].p1.x, 1.5);
    pgp[hCurCanvas] = nullptr;
    parent->Release();
}

TEST_F(EntityTest, ZoomKeywordsZoomTheCurrentCanvasToTheViewOrTheEntity)
{
    EngineDouble engine;
    MsgRecorder canvas, view;
    canvas.answers[MSG_CanvasGetView] = &view;
    view.answers[MSG_ViewGetGDraw] = static_cast<IGeoProc*>(&engine);
    pgp[hCurCanvas] = &canvas;
    entity->lo = GPOINT2D{-2, 1};
    entity->hi = GPOINT2D{6, 4};

    // The view finds no extents: nothing happens.
    EXPECT_EQ(MsgU32(Run(u"ZEXT;")), 1u);
    EXPECT_TRUE(engine.zoomed.empty());
    EXPECT_EQ(canvas.Count(MSG_CtlDraw), 0);

    // From here the view answers extents of -100..100 by -50..50 and true, so ZEXT zooms to them.
    view.hook = [](uint32_t id, void* parm, void** r) {
        if (id != MSG_ViewGetExtents)
            return false;
        *static_cast<GEXT3*>(parm) = GEXT3{{-100, -50, 0}, {100, 50, 0}};
        *r = IM_RTN_TRUE;
        return true;
    };
    Run(u"zext;");
    ASSERT_EQ(engine.zoomed.size(), 1u);
    EXPECT_EQ(engine.zoomed[0].hi.x, 100.0);
    EXPECT_EQ(canvas.Count(MSG_CtlDraw), 1);

    // ZOBJ zooms to the entity's own box, (-2, 1) to (6, 4), and each zoom is followed by one
    // canvas redraw.
    Run(u"ZOBJ;");
    ASSERT_EQ(engine.zoomed.size(), 2u);
    EXPECT_EQ(engine.zoomed[1].lo.x, -2.0);
    EXPECT_EQ(engine.zoomed[1].lo.y, 1.0);
    EXPECT_EQ(engine.zoomed[1].hi.x, 6.0);
    EXPECT_EQ(engine.zoomed[1].hi.y, 4.0);
    EXPECT_EQ(canvas.Count(MSG_CtlDraw), 2);
    pgp[hCurCanvas] = nullptr;
}

TEST_F(EntityTest, ContainerWindowKeywordMakesTheContainerEventsOnce)
{
    entity->takesDrops = true;
    EXPECT_FALSE(entity->EntIsContainer());
    Run(u"ZOBJWIN;");
    EXPECT_TRUE(entity->EntIsContainer());
    // Running the keyword again makes no more events, so each type below has exactly one action,
    // yet each run opens the view, giving two.
    Run(u"ZOBJWIN;");
    // The container maker makes real events, so they are read through
    // their data record.
    auto actions = [&](uint32_t type) {
        std::vector<uint32_t> out;
        for (IMObject* e = nullptr;;) {
            // AsView gives the find's starting point from the last event found, as EventCount does
            // with a plain cast.
            MSGS_DbFindEvent m{type, AsView<IDbObject>(e)};
            e = static_cast<IMObject*>(entity->Msg(MSG_DbFindEvent, &m));
            if (!e)
                return out;
            out.push_back(static_cast<MSGS_AtrEventData*>(e->Msg(MSG_AtrGetData, nullptr))->action);
        }
    };
    EXPECT_EQ(actions(EVT_DROPRCV), std::vector<uint32_t>{ACT_MOVETOCONTAINER});
    EXPECT_EQ(actions(EVT_DBLCLICK), std::vector<uint32_t>{ACT_OPENCONTAINER});
    EXPECT_EQ(doc.Count(MSG_DocShowView), 2);
}

TEST_F(EntityTest, ContainerTestLooksAtContentsAndTheMoveEventWithoutChangingIt)
{
    struct Case {
        const char* name;
        bool child;
        uint32_t dropAction;   // 0: no Drop Receive event
        bool container;
    };
    const Case cases[] = {
        {"empty", false, 0, false},
        {"with a child entity", true, 0, true},
        {"move-to-container event", false, ACT_MOVETOCONTAINER, true},
        {"copy-to-container event", false, 11, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* e = new TestEntity(&doc, nullptr);
        if (c.child)
            new TestEntity(&doc, e);
        AtrDouble* drop = c.dropAction ? AddEvent(e, EVT_DROPRCV, c.dropAction) : nullptr;
        EXPECT_EQ(e->EntIsContainer(), c.container);
        if (drop) {
            // The test must leave the event's data as it was and never open its editor.
            EXPECT_EQ(drop->data.action, c.dropAction);
            EXPECT_EQ(drop->data.event, uint32_t(EVT_DROPRCV));
            EXPECT_EQ(drop->edited, 0);
        }
        e->Release();
    }
}

// ---- link points ----

TEST_F(EntityTest, NearestLinkPointIsStrictlyNearerFirstOfEqualsWins)
{
    struct Case {
        const char* name;
        std::vector<GPOINT3D> links;
        GPOINT3D at;
        uint32_t answer;
        int winner;
    };
    // In the 3-D case (1, 0, 5) is √26 ≈ 5.1 from the origin and (2, 0, 0) is 2, so the second
    // wins; in the tie case all three are 2 away and the first stays.
    const Case cases[] = {
        {"no link points", {}, {0, 0, 0}, 0, -1},
        {"one", {{3, 4, 0}}, {0, 0, 0}, 1, 0},
        {"nearest later", {{9, 0, 0}, {1, 0, 0}, {5, 0, 0}}, {0, 0, 0}, 1, 1},
        {"tie keeps the first", {{2, 0, 0}, {-2, 0, 0}, {0, 2, 0}}, {0, 0, 0}, 1, 0},
        {"distance in 3-D", {{1, 0, 5}, {2, 0, 0}}, {0, 0, 0}, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        entity->links = c.links;
        // The id is set so the answer's refid can be checked against 31.
        entity->Msg(MSG_DbSetId, MsgParm(31));
        GPOINT3D at = c.at;
        LINKID out{};
        EXPECT_EQ(entity->EntGetInfo(EGI_NEAR_LINK_PT, &at, &out), c.answer != 0);
        if (c.winner < 0)
            continue;
        EXPECT_EQ(out.refid, 31u);
        EXPECT_EQ(out.reftype, uint32_t(EGI_LINK_PT));
        // linkref.x carries the winning link point's index and refpt its coordinates.
        EXPECT_EQ(out.linkref.x, double(c.winner));
        EXPECT_EQ(out.linkref.y, 0.0);
        EXPECT_EQ(out.refpt.x, c.links[size_t(c.winner)].x);
        EXPECT_EQ(out.refpt.y, c.links[size_t(c.winner)].y);
    }
}

TEST_F(EntityTest, LinkPointByIndexTruncatesTheIndexAndOtherCodesAreNotAnswered)
{
    entity->links = {{1, 1, 0}, {2, 2, 0}};
    struct Case {
        double index;
        bool answer;
        double x;
    };
    // The index is truncated, so 1.9 reads link 1 at x 2; 2.0, -1 and 1e300 all fall outside the
    // two links and are not answered.
    for (const Case& c : {Case{1.9, true, 2}, Case{0.0, true, 1}, Case{2.0, false, 0}, Case{-1.0, false, 0},
                          Case{1e300, false, 0}}) {
        SCOPED_TRACE(c.index);
        double in = c.index;
        GPOINT3D out{};
        EXPECT_EQ(entity->EntGetInfo(EGI_LINK_PT, &in, &out), c.answer);
        EXPECT_EQ(out.x, c.x);
    }
    GPOINT3D in{}, out{};
    // A near-point query is not answered by the base class.
    EXPECT_FALSE(entity->EntGetInfo(EGI_NEAR_PT, &in, &out));
}

// ---- erasing ----

TEST_F(EntityTest, EraseIsOneUndoStepAndTellsTheDocumentAndSubscribers)
{
    // The master list must exist so the erase is recorded as an undo step.
    DbInitMasterList();
    entity->Release();
    entity = new TestEntity(&doc, nullptr);
    pgp[hDocList]->Msg(MSG_DbAppend, static_cast<IMObject*>(entity));
    // Id 12 is the slot the document's index is told to clear when the entity is erased.
    entity->Msg(MSG_DbSetId, MsgParm(12));
    entity->DbSetSelected(true);
    MSGS_IndexSet replaced{0, &doc};
    doc.hook = [&](uint32_t id, void* parm, void**) {
        if (id == MSG_IndexReplace)
            replaced = *static_cast<MSGS_IndexSet*>(parm);
        return false;
    };
    for (int editRedraw : {0, 1}) {
        SCOPED_TRACE(editRedraw);
        // editRedraw 0 makes the erase refresh the views, 1 makes it redraw the document; exactly
        // one of the two happens.
        sessionData.editRedraw = editRedraw;
        doc.got.clear();
        entity->EraseThisEntity();
        EXPECT_TRUE(entity->DbIsErased());
        EXPECT_FALSE(entity->DbIsSelected());
        EXPECT_EQ(replaced.slot, 12u);
        EXPECT_EQ(replaced.ptr, nullptr);
        EXPECT_EQ(doc.Count(MSG_DocSetModified), 1);
        EXPECT_EQ(doc.Count(MSG_DocRedraw), editRedraw);
        EXPECT_EQ(doc.Count(MSG_DocRefreshViews), 1 - editRedraw);
        EXPECT_EQ(subscribe.LastParm(MSG_NtfEntErased), static_cast<IMObject*>(entity));
        // Undo takes exactly that step back.
        pgp[hDbMasterList]->Msg(MSG_DbMLUndo, nullptr);
        EXPECT_FALSE(entity->DbIsErased());
    }
    // The entity is taken out of the document list before the master list is released.
    entity->Msg(MSG_DbRemove, nullptr);
    pgp[hDbMasterList]->Release();
}

// ---- layers ----

TEST_F(EntityTest, FromMergeLayerMovesOnlyEntitiesOnMergeWhenTheSessionSaysSo)
{
    struct Case {
        bool convert;
        uint32_t layer;
        uint32_t after;
    };
    // Only with the session's convert answer true and the entity on the merge layer does it move
    // to the current layer; every other case keeps its layer.
    for (const Case& c : {Case{true, kMergeLayer, kCurrentLayer}, Case{true, 3, 3}, Case{false, kMergeLayer, kMergeLayer},
                          Case{false, 3, 3}}) {
        SCOPED_TRACE(c.layer);
        session.answers[MSG_SessGetCvtMergeLayer] = MsgParmBool(c.convert);
        entity->Props()[ENTPROP_LAYER] = c.layer;
        entity->Msg(MSG_EntFromMergeLayer, nullptr);
        EXPECT_EQ(entity->EntLayerId(), c.after);
    }
    entity->Msg(MSG_EntToMergeLayer, nullptr);
    EXPECT_EQ(entity->EntLayerId(), kMergeLayer);
}

TEST_F(EntityTest, ColourAndFillAnswersComeFromThePropertiesAndTheFillRecord)
{
    entity->Props()[ENTPROP_COLOR] = 0x00FF00u;
    EXPECT_EQ(MsgU32(entity->Msg(MSG_EntLineColor, nullptr)), 0x00FF00u);
    EXPECT_EQ(MsgU32(entity->Msg(MSG_EntPenColor, nullptr)), 0x00FF00u);
    // With no fill record the fill colour and fill style both answer 0, while line and pen colour
    // come from ENTPROP_COLOR.
    EXPECT_EQ(MsgU32(entity->Msg(MSG_EntFillColor, nullptr)), 0u);   // no fill record
    EXPECT_EQ(MsgU32(entity->Msg(MSG_EntFillStyleId, nullptr)), 0u);
}

// ---- resize ----

TEST_F(EntityTest, ResizeMovesTheDraggedSideAndScalesTheNodes)
{
    struct Case {
        const char* name;
        uint32_t handle;
        double boxW, boxH;
        double dx, dy;
        double width, height, cx, cy;
        double scaleX, scaleY;
    };
    // Boxes are centred on (5, 5).
    const Case cases[] = {
        {"centre by (1, 0)", RH_CENTER, 10, 4, 1, 0, 12, 4, 5, 5, 1.2, 1.0},
        {"right edge", RH_RIGHT, 10, 4, 2, 0, 12, 4, 6, 5, 1.2, 1.0},
        {"left edge", RH_LEFT, 10, 4, 2, 0, 8, 4, 6, 5, 0.8, 1.0},
        {"top-right corner", RH_TOP | RH_RIGHT, 10, 4, 2, 2, 12, 6, 6, 6, 1.2, 1.5},
        {"bottom edge", RH_BOTTOM, 10, 4, 0, 1, 10, 3, 5, 5.5, 1.0, 0.75},
        {"zero width keeps x", RH_TOP | RH_RIGHT, 0, 4, 2, 2, 2, 6, 6, 6, 1.0, 1.5},
        {"zero height keeps y", RH_TOP, 10, 0, 0, 3, 10, 3, 5, 6.5, 1.0, 1.0},
    };
    // The running command owns the drag.
    CDbEntity::ResizeRec drag{};
    // The resize state lives in the current command, which answers a pointer to this record; the
    // entity reads and writes it there.
    curCmd.answers[MSG_CmdResizeDrag] = &drag;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& s = drag;
        s.handle = c.handle;
        // The move is measured from last, so each case sets it to (100, 100) and expects it to
        // become q afterwards.
        s.last = GPOINT2D{100, 100};
        s.newBox = CDbEntity::ResizeBox{5, 5, c.boxW, c.boxH};
        GPOINT2D q{100 + c.dx, 100 + c.dy};
        entity->PrepResizeXT(&q);
        EXPECT_DOUBLE_EQ(s.newBox.width, c.width);
        EXPECT_DOUBLE_EQ(s.newBox.height, c.height);
        EXPECT_DOUBLE_EQ(s.newBox.cx, c.cx);
        EXPECT_DOUBLE_EQ(s.newBox.cy, c.cy);
        EXPECT_DOUBLE_EQ(s.scaleX, c.scaleX);
        EXPECT_DOUBLE_EQ(s.scaleY, c.scaleY);
        EXPECT_EQ(s.last.x, q.x);
        // A node on the old box's right edge lands on the new one's.
        GPOINT2D node{5 + c.boxW / 2, 5};
        entity->ResizeNodes2XT(1, &node);
        EXPECT_TRUE(std::isfinite(node.x) && std::isfinite(node.y));
        if (c.boxW != 0) {
            EXPECT_DOUBLE_EQ(node.x, c.cx + c.width / 2);
        }
    }
}

TEST_F(EntityTest, CheckResizeNeedsTheControlsDrawingEngine)
{
    GEXT3 box{{0, 0, 0}, {10, 4, 0}};
    MOUSEPKT p = pkt;
    CDbEntity::ResizeRec drag{};
    curCmd.answers[MSG_CmdResizeDrag] = &drag;
    // The packet's control is a plain recorder with no drawing engine, so no handle can be hit and
    // the answer is 0.
    EXPECT_EQ(MsgU32(entity->CheckResizeXT(&p, &box)), 0u);   // the control has no engine
}

TEST_F(EntityTest, ResizeDoesNothingWithoutACommandThatRunsTheDrag)
{
    // The control has an engine that finds the centre handle, but the
    // current command runs no resize drag.
    MsgRecorderOf<IGeoProc> engine;
    engine.answers[MSG_GPHitHandle] = MsgParm(RH_CENTER);
    MsgRecorder canvas;
    canvas.answers[MSG_CanvasGetGDraw] = static_cast<IGeoProc*>(&engine);
    GEXT3 box{{0, 0, 0}, {10, 4, 0}};
    MOUSEPKT p = pkt;
    p.control = &canvas;
    EXPECT_EQ(MsgU32(entity->CheckResizeXT(&p, &box)), 0u);
    // Without the command's drag record the engine is never asked for a handle, and the later
    // preparation and node resize leave the node unchanged.
    EXPECT_EQ(engine.Count(MSG_GPHitHandle), 0);
    GPOINT2D q{3, 3};
    entity->PrepResizeXT(&q);
    GPOINT2D node{1, 2};
    entity->ResizeNodes2XT(1, &node);
    EXPECT_EQ(node.x, 1.0);
    EXPECT_EQ(node.y, 2.0);

    // With the command's drag the same press takes the handle, and the drag
    // moves the nodes the command's state says.
    CDbEntity::ResizeRec drag{};
    curCmd.answers[MSG_CmdResizeDrag] = &drag;
    // With the drag record the press takes the centre handle and fills the new box from the given
    // box: width 10, centre x 5.
    EXPECT_EQ(MsgU32(entity->CheckResizeXT(&p, &box)), 1u);
    EXPECT_EQ(drag.handle, uint32_t(RH_CENTER));
    EXPECT_EQ(drag.newBox.width, 10.0);
    EXPECT_EQ(drag.newBox.cx, 5.0);
}

// ---- drops, tooltips, tags, hit tests ----

TEST_F(EntityTest, DropsRunTheirEventsFirst)
{
    MsgRecorder target;
    target.answers[MSG_DbDropRcv] = MsgParm(DROP_COPY);
    // With no Drop On event the entity offers itself to the target, and the target's answer is
    // returned.
    EXPECT_EQ(MsgU32(entity->Msg(MSG_DbDropSend, &target)), uint32_t(DROP_COPY));
    EXPECT_EQ(target.LastParm(MSG_DbDropRcv), static_cast<IMObject*>(entity));
    AtrDouble* onto = AddEvent(entity, EVT_DROPON);
    onto->performAnswer = DROP_USEDUP;
    target.got.clear();
    // A Drop On event runs first with the target, and its answer is returned without asking the
    // target at all.
    EXPECT_EQ(MsgU32(entity->Msg(MSG_DbDropSend, &target)), uint32_t(DROP_USEDUP));
    EXPECT_EQ(onto->performed[0], &target);
    EXPECT_EQ(target.Count(MSG_DbDropRcv), 0);

    // The base answer to a drop is the Drop Receive event's, refused without one.
    MsgRecorder dropped;
    // Without a Drop Receive event a drop onto the entity is refused.
    EXPECT_EQ(MsgU32(entity->Msg(MSG_DbDropRcv, &dropped)), uint32_t(DROP_REFUSED));
    AtrDouble* rcv = AddEvent(entity, EVT_DROPRCV);
    rcv->performAnswer = DROP_ACCEPTED;
    EXPECT_EQ(MsgU32(entity->Msg(MSG_DbDropRcv, &dropped)), uint32_t(DROP_ACCEPTED));
    EXPECT_EQ(rcv->performed[0], &dropped);
}

TEST_F(EntityTest, DropReceivedIntoAnEntityBecomesItsLastChildInItsDocument)
{
    MsgRecorder otherDoc;
    auto* dropped = new TestEntity(&otherDoc, nullptr);
    // The dropped entity moves into this entity's document, becomes its last child, and the
    // document is asked to draw it once.
    EXPECT_EQ(MsgU32(entity->OnDropRcvOk(dropped)), uint32_t(DROP_ACCEPTED));
    EXPECT_EQ(entity->DbLastMainSL(), dropped);
    EXPECT_EQ(dropped->EntGetDoc(), &doc);
    EXPECT_EQ(doc.Count(MSG_DocDrawEnt), 1);
}

TEST_F(EntityTest, AnEntityDroppedIntoItsOwnDescendantIsRefusedAndStaysWhereItWas)
{
    // entity > child > grandchild; entity is dropped onto the grandchild.
    auto* child = new TestEntity(&doc, entity);
    MsgRecorder otherDoc;
    auto* grandchild = new TestEntity(&otherDoc, child);
    // The grandchild is set as the sheet under the mouse so the sheet path below gets as far as
    // its descendant check.
    pgp[hCsrSheet] = grandchild;
    for (int sheet = 0; sheet < 2; ++sheet) {
        SCOPED_TRACE(sheet ? "as the sheet under the mouse" : "as an entity that takes drops");
        void* answer = sheet ? grandchild->OnDropRcvSWO(entity) : grandchild->OnDropRcvOk(entity);
        EXPECT_EQ(MsgU32(answer), uint32_t(DROP_REFUSED));
        EXPECT_EQ(entity->Msg(MSG_DbParent, nullptr), nullptr);
        // The grandchild is in otherDoc, so a refused drop must not move entity into that document
        // either.
        EXPECT_EQ(entity->EntGetDoc(), &doc);   // not taken into the target's document
        EXPECT_EQ(child->Msg(MSG_DbParent, nullptr), static_cast<IMObject*>(entity));
        EXPECT_EQ(grandchild->Msg(MSG_DbParent, nullptr), static_cast<IMObject*>(child));
    }
    EXPECT_EQ(otherDoc.Count(MSG_DocDrawEnt), 0);
    pgp[hCsrSheet] = nullptr;
}

TEST_F(EntityTest, SheetTakesADropOnlyWhenItIsTheSheetUnderTheMouse)
{
    auto* dropped = new TestEntity(&doc, nullptr);
    // The sheet path refuses until the entity is the sheet under the mouse, then takes the drop as
    // its last child.
    EXPECT_EQ(MsgU32(entity->OnDropRcvSWO(dropped)), uint32_t(DROP_REFUSED));
    pgp[hCsrSheet] = entity;
    EXPECT_EQ(MsgU32(entity->OnDropRcvSWO(dropped)), uint32_t(DROP_ACCEPTED));
    EXPECT_EQ(entity->DbLastMainSL(), dropped);
    pgp[hCsrSheet] = nullptr;
}

TEST_F(EntityTest, NewDropGoesToTheTargetUnderTheCursorUnlessItIsTheParent)
{
    auto* parent = new TestEntity(&doc, nullptr);
    auto* child = new TestEntity(&doc, parent);
    MsgRecorder target;
    target.answers[MSG_DbDropRcv] = MsgParm(DROP_ACCEPTED);
    // The new drop goes to whatever the current command's hit test finds; the parent, or nothing
    // found, gives a refusal.
    curCmd.answers[MSG_CmdEntTargetHitTest] = &target;
    EXPECT_EQ(MsgU32(child->Msg(MSG_EntNewDrop, nullptr)), uint32_t(DROP_ACCEPTED));
    curCmd.answers[MSG_CmdEntTargetHitTest] = parent;
    EXPECT_EQ(MsgU32(child->Msg(MSG_EntNewDrop, nullptr)), uint32_t(DROP_REFUSED));
    curCmd.answers[MSG_CmdEntTargetHitTest] = nullptr;
    EXPECT_EQ(MsgU32(child->Msg(MSG_EntNewDrop, nullptr)), uint32_t(DROP_REFUSED));
    parent->Release();
}

TEST_F(EntityTest, TooltipPrefersTheTooltipAttributeThenTheFirstEvent)
{
    MSGS_CtlTooltip at{0, 10, 20};
    // With neither a tooltip attribute nor an event there is no tooltip; then the first event
    // gives it, and once a tooltip attribute exists that one does and the event is not asked
    // again.
    EXPECT_EQ(MsgU32(entity->Msg(MSG_CtlTooltip, &at)), 0u);
    AtrDouble* event = AddEvent(entity, EVT_LEFTCLICK);
    EXPECT_EQ(MsgU32(entity->Msg(MSG_CtlTooltip, &at)), 1u);
    EXPECT_EQ(event->tooltips, 1);
    auto* tip = new AtrDouble(entity, ATRTYPE_TOOLTIP);
    EXPECT_EQ(MsgU32(entity->Msg(MSG_CtlTooltip, &at)), 1u);
    EXPECT_EQ(tip->tooltips, 1);
    EXPECT_EQ(event->tooltips, 1);
}

TEST_F(EntityTest, TagValueClimbsToTheWindowManager)
{
    auto* child = new TestEntity(&doc, entity);
    static char16_t value[] = u"from the window manager";
    winMgr.answers[MSG_EntGetTagValue] = value;
    char16_t name[] = u"owner";
    // The child cannot answer, so the query climbs to its parent and then to the window manager,
    // passing the same name pointer on.
    EXPECT_EQ(child->Msg(MSG_EntGetTagValue, name), value);
    EXPECT_EQ(winMgr.LastParm(MSG_EntGetTagValue), name);
}

TEST_F(EntityTest, SubListHitTestAnswersTheLastChildHit)
{
    // A pick processor double: every primitive it is sent hits.
    struct EveryLineHits : IGeoProc {
        void* Msg(uint32_t id, void*) override
        {
            // A pick reset zeroes the count and every line drawn adds one, so any entity that
            // draws hits.
            if (id == MSG_GPResetPick)
                hits = 0;
            if (id == MSG_GPLine2)
                ++hits;
            return id == MSG_GPGetPickHit ? MsgParm(hits) : nullptr;
        }
        uint32_t hits = 0;
    } pick;
    auto* a = new TestEntity(&doc, entity);
    auto* b = new TestEntity(&doc, entity);
    MSGS_EntHitTest m{{0, 0, 0}, &pick, nullptr, 0};
    // Both children hit, and the sub-list hit test answers b, the last one.
    EXPECT_EQ(entity->Msg(MSG_EntHitTestSL, &m), static_cast<IMObject*>(b));
    EXPECT_EQ(a->Msg(MSG_EntHitTest, &m), static_cast<IMObject*>(a));
    MSGS_EntHitTest none{{0, 0, 0}, nullptr, nullptr, 0};
    // Without a pick processor no hit test can run, so the answer is null.
    EXPECT_EQ(a->Msg(MSG_EntHitTest, &none), nullptr);
}

} // namespace

namespace {

using EntityDeathTest = EntityTest;

// A copy keeps the original's tree links, which do not lead back to it.
// Letting it go so, or assigning over an entity that is in a tree, would
// splice the original's neighbours and children out of the tree.
TEST_F(EntityDeathTest, OneWayTreeLinksStopTheProgramBeforeTheyCorruptTheTree)
{
#ifdef NDEBUG
    GTEST_SKIP() << "the release configuration compiles the assertions out";
#endif
    // The threadsafe style runs each death statement in a new process, so the fixture's state is
    // set up again there.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto* child = new TestEntity(&doc, entity);
    new TestEntity(&doc, entity);   // a neighbour behind the child
    // The copy of a child that has a neighbour keeps links that do not lead back to it, so
    // releasing it must stop the program with that message.
    EXPECT_DEATH(
        {
            auto* copy = new TestEntity(*child);
            copy->Release();
        },
        "does not lead back");
    // Assigning over the child, which sits in a tree, must stop the program the same way.
    EXPECT_DEATH({ static_cast<CDbEntity&>(*child) = *entity; }, "in a tree");
}

} // namespace
