// The layer grid in both its hosts, the Layers dialog and the Layers page,
// over the layer-table double: opening, the pass-down of hidden and locked
// flags with its two-row limit, the refusals on the current layer, the
// popup's four commands, the buttons, a pending rename kept at the end, and
// layers added or deleted by another window while a host is open.

#include "LayerFixture.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

// The ids the hosts' buttons report in MSG_BtnNotify; Button() sends each one as a press and then
// a release to the host's target.
constexpr uint32_t kHideAll = 810, kShowAll = 811, kLockAll = 812, kUnlockAll = 813, kPurge = 816;

// Rows of the standard table.
constexpr uint32_t kRowMerge = 1, kRowStandard = 2, kRowA = 3, kRowA1 = 4, kRowA2 = 5, kRowB = 6;

// Names each instance of LayerGridTest by its bool parameter, so the test names end in Dialog or
// Page instead of a bare index.
std::string HostName(const ::testing::TestParamInfo<bool>& info)
{
    return info.param ? "Dialog" : "Page";
}

} // namespace

// Each test runs twice: true opens the Layers dialog, false opens the Layers page, both over
// StandardTable with "STANDARD" current.
class LayerGridTest : public LayerFixture, public ::testing::WithParamInterface<bool> {
protected:
    bool IsDialog() const { return GetParam(); }
    // The table must exist before Open, because a host reads the records when it opens. OpenDialog
    // and OpenPage return an empty LayerHost when a step fails, and the asserts stop the test
    // there.
    void SetUp() override
    {
        LayerFixture::SetUp();
        StandardTable();
        host = Open(IsDialog());
        ASSERT_NE(host.target, nullptr);
        ASSERT_NE(host.grid, nullptr);
    }
    // A dialog still open is closed here. Pages are deactivated in LayerFixture::TearDown, which
    // then expects no subscription to remain on the drawing.
    void TearDown() override
    {
        if (host.dialog)
            CloseBox(host.dialog);
        LayerFixture::TearDown();
    }
    // Ends the host so a test can change records and open it again on them. Clearing dialog keeps
    // TearDown from closing the same box a second time.
    void Close()
    {
        if (host.dialog)
            CloseBox(host.dialog);
        else
            host.page->Msg(MSG_PSPageDeactivate, nullptr);
        host.dialog = nullptr;
    }

    LayerHost host;
};

// Row 0 is the header, so row r shows layers[r - 1]. Ids count up from nextId = 40 in Add order:
// MERGE 40, STANDARD 41, A 42, which the id column of row 3 shows as "42".
TEST_P(LayerGridTest, OpeningShowsEveryLayerInTableOrderWithItsStateAndMarksTheCurrentOne)
{
    Hidden(u"A1") = 1;
    Locked(u"B") = 1;
    layers->ByName(u"A2")->rec.noPrint = 1;
    Close();   // reopened on the changed records
    host = Open(IsDialog());
    ASSERT_NE(host.grid, nullptr);
    EXPECT_EQ(host.grid->GridGetColCount(), 6u);
    const std::vector<std::u16string> header{u"name", u"current", u"hidden", u"locked", u"print", u"id"};
    for (uint32_t c = 0; c < 6; ++c)
        EXPECT_EQ(Text(host, 0, c), header[c]);
    EXPECT_EQ(Shown(host), layers->Names());
    EXPECT_EQ(CurrentRow(host), kRowStandard);
    EXPECT_EQ(Text(host, kRowA1, 2), u"hidden");
    EXPECT_EQ(Text(host, kRowA, 2), u"");
    EXPECT_EQ(Text(host, kRowB, 3), u"locked");
    EXPECT_EQ(Text(host, kRowA2, 4), u"");
    EXPECT_EQ(Text(host, kRowA, 4), u"print");
    EXPECT_EQ(Text(host, kRowA, 5), u"42");
    // Opening asks the table to compute the used marks, which the double fills from objectLayers
    // only when MSG_LayerMarkUsed arrives.
    EXPECT_GE(layers->Count(MSG_LayerMarkUsed), 1);
    // The page marks the drawing by being shown; the dialog only by changes.
    EXPECT_EQ(layers->Count(MSG_DocSetModified) > 0, !IsDialog());
}

// One click on a hidden or locked cell, with the layer that is current while it happens and the
// expected flags of all six layers afterwards.
struct LayerPassCase {
    const char* what;
    const char16_t* current;
    uint32_t row;
    uint32_t col;                      // 2 hidden, 3 locked
    std::vector<uint8_t> hidden;       // per layer, table order, after the click
    std::vector<uint8_t> locked;
};

[[maybe_unused]] static void PrintTo(const LayerPassCase& c, std::ostream* os)
{
    *os << c.what;
}

// Combines the host choice with each pass case. It builds its own table instead of using
// LayerGridTest, so the current layer can be set before the host opens.
class LayerPassTest : public LayerFixture, public ::testing::WithParamInterface<std::tuple<bool, LayerPassCase>> {};

TEST_P(LayerPassTest, AClickOnHiddenOrLockedPassesTheFlagToTheSubLayers)
{
    const auto& [dialog, c] = GetParam();
    StandardTable();
    layers->ByName(u"STANDARD")->rec.level = 0;
    layers->current = layers->ByName(c.current)->rec.id;
    LayerHost h = Open(dialog);
    ASSERT_NE(h.grid, nullptr);
    // Cell sends MSG_GridCellChanged to the host as the grid would after a click on that cell, and
    // the host toggles the flag.
    Cell(h, c.row, c.col);
    std::vector<uint8_t> hidden, locked;
    for (LayerDouble* l : layers->layers) {
        hidden.push_back(l->rec.hidden);
        locked.push_back(l->rec.locked);
    }
    EXPECT_EQ(hidden, c.hidden);
    EXPECT_EQ(locked, c.locked);
    // The grid shows what the records hold.
    for (uint32_t r = 1; r <= layers->layers.size(); ++r) {
        EXPECT_EQ(Text(h, r, 2), hidden[r - 1] ? u"hidden" : u"") << "row " << r;
        EXPECT_EQ(Text(h, r, 3), locked[r - 1] ? u"locked" : u"") << "row " << r;
    }
    // No case clicks the current layer, so no refusal alert may appear.
    EXPECT_TRUE(alerts.empty());
    if (h.dialog)
        CloseBox(h.dialog);
}

// Layers: MERGE, STANDARD, A, A1 (level 1), A2 (level 1), B.
const LayerPassCase kLayerPassCases[] = {
    {"hiding a parent hides its sub-layers only", u"STANDARD", kRowA, 2, {0, 0, 1, 1, 1, 0}, {0, 0, 0, 0, 0, 0}},
    {"locking a parent locks its sub-layers only", u"STANDARD", kRowA, 3, {0, 0, 0, 0, 0, 0}, {0, 0, 1, 1, 1, 0}},
    {"the current sub-layer keeps its state", u"A1", kRowA, 2, {0, 0, 1, 0, 1, 0}, {0, 0, 0, 0, 0, 0}},
    {"a sub-layer passes nothing up or across", u"STANDARD", kRowA1, 2, {0, 0, 0, 1, 0, 0}, {0, 0, 0, 0, 0, 0}},
    {"the last row passes nothing", u"STANDARD", kRowB, 3, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 1}},
    {"the first row may be hidden and passes nothing", u"STANDARD", kRowMerge, 2, {1, 0, 0, 0, 0, 0},
     {0, 0, 0, 0, 0, 0}},
};

// Two hosts times six cases gives twelve tests.
INSTANTIATE_TEST_SUITE_P(Hosts, LayerPassTest,
                         ::testing::Combine(::testing::Bool(), ::testing::ValuesIn(kLayerPassCases)));

// With "A" at level 1 it sits under row 2. "B" is made current so that hiding "STANDARD" is not
// refused.
TEST_P(LayerGridTest, TheSecondRowPassesNothingDownEvenToDeeperRows)
{
    layers->ByName(u"A")->rec.level = 1;   // "A" under "STANDARD" as the grid shows it
    layers->current = layers->ByName(u"B")->rec.id;
    Close();
    host = Open(IsDialog());
    Cell(host, kRowStandard, 2);
    EXPECT_EQ(Hidden(u"STANDARD"), 1);
    EXPECT_EQ(Hidden(u"A"), 0);
    Cell(host, kRowStandard, 2);   // and shows it again
    EXPECT_EQ(Hidden(u"STANDARD"), 0);
}

// "STANDARD" is current from StandardTable. Each refused click adds one alert in order and sends
// no MSG_LayerChanged.
TEST_P(LayerGridTest, HidingOrLockingTheCurrentLayerAlertsAndChangesNothing)
{
    const int changes = layers->Count(MSG_LayerChanged);
    Cell(host, kRowStandard, 2);
    Cell(host, kRowStandard, 3);
    EXPECT_EQ(alerts, (std::vector<std::u16string>{u"Can't hide current layer", u"Can't lock current layer"}));
    EXPECT_EQ(Hidden(u"STANDARD"), 0);
    EXPECT_EQ(Locked(u"STANDARD"), 0);
    EXPECT_EQ(layers->Count(MSG_LayerChanged), changes);
}

// The double's OnSetCur clears only the new current layer's hidden and hiddenLocked fields. The
// cleared locked flag on "A" and the cleared flags on "A1" and "A2" therefore come from the host
// itself, while "B" at level 0 keeps both flags.
TEST_P(LayerGridTest, MakingAHiddenLockedLayerCurrentShowsAndUnlocksItAndItsSubLayers)
{
    for (const char16_t* n : {u"A", u"A1", u"A2", u"B"})
        Hidden(n) = Locked(n) = 1;
    Close();
    host = Open(IsDialog());
    Cell(host, kRowA, 1);
    EXPECT_EQ(layers->current, layers->ByName(u"A")->rec.id);
    EXPECT_EQ(CurrentRow(host), kRowA);
    for (const char16_t* n : {u"A", u"A1", u"A2"}) {
        // Narrows the first two code units of the name to chars, only to label a failing
        // expectation.
        EXPECT_EQ(Hidden(n), 0) << std::string(n, n + 2).c_str();
        EXPECT_EQ(Locked(n), 0);
    }
    EXPECT_EQ(Hidden(u"B"), 1);
    EXPECT_EQ(Locked(u"B"), 1);
    EXPECT_EQ(Text(host, kRowA1, 2), u"");
    EXPECT_EQ(Text(host, kRowB, 2), u"hidden");
}

// The drawing publishes MSG_LayerSetCur and then, from OnSetCur, MSG_LayerChanged to its
// subscribers; the host must move the mark on hearing them.
TEST_P(LayerGridTest, ACurrentLayerSetElsewhereMovesTheMark)
{
    layers->Msg(MSG_LayerSetCur, MsgParm(layers->ByName(u"B")->rec.id));
    EXPECT_EQ(CurrentRow(host), kRowB);
}

// Row 4 is "A1" at index 3. OnAdd inserts at the given position clamped to the table size, so the
// new layer lands at index 4, row 5. A layer command returns 1, while REDRAW returns 0.
TEST_P(LayerGridTest, ANewLayerComesAfterItsRowAtTheTopLevelCurrentAndReadyToBeNamed)
{
    EXPECT_EQ(Popup(host, kRowA1, u"newlyr;"), 1u);   // the keywords are read without regard to case
    ASSERT_EQ(layers->layers.size(), 7u);
    EXPECT_EQ(layers->Names()[4], u"(new)");
    EXPECT_EQ(layers->layers[4]->rec.level, 0);
    EXPECT_EQ(Shown(host), layers->Names());
    EXPECT_EQ(CurrentRow(host), 5u);
    EXPECT_EQ(layers->current, layers->layers[4]->rec.id);
    // The caret is in its name cell: typing names it.
    for (char16_t ch : std::u16string(u"Walls"))
        host.grid->CtlKey(ch);
    // Commits the typed text of the current cell into the layer record.
    host.grid->GridNotifyCurCell();
    EXPECT_EQ(layers->layers[4]->Name(), u"Walls");   // the typing replaced the selected name
    EXPECT_EQ(Popup(host, kRowA, u"REDRAW;"), 0u);
}

// Row 3 is "A" at index 2; the new layer goes in at index 3, between "A" and its sub-layer "A1".
TEST_P(LayerGridTest, NewLayerOnRowThreeOfTheTableInsertsItAsRowFour)
{
    Popup(host, kRowA, u"NEWLYR;");
    EXPECT_EQ(Shown(host), (std::vector<std::u16string>{u"MERGE", u"STANDARD", u"A", u"(new)", u"A1", u"A2", u"B"}));
    EXPECT_EQ(CurrentRow(host), 4u);
}

// Which layer gets DELLYR and which alert, if any, the host must raise.
struct LayerDeleteCase {
    const char* what;
    const char16_t* layer;
    bool objectMovedOnto;      // an object moved onto it after the host opened
    const char16_t* alert;     // null: deleted
};

[[maybe_unused]] static void PrintTo(const LayerDeleteCase& c, std::ostream* os)
{
    *os << c.what;
}

class LayerDeleteTest : public LayerFixture, public ::testing::WithParamInterface<std::tuple<bool, LayerDeleteCase>> {};

// A layer that gains an object after opening must still be refused. This shows the host consults
// the used state again at delete time instead of reusing the marks from opening.
TEST_P(LayerDeleteTest, DeleteLayerRefusesTheCurrentPermanentAndUsedLayers)
{
    const auto& [dialog, c] = GetParam();
    StandardTable();
    LayerHost h = Open(dialog);
    ASSERT_NE(h.grid, nullptr);
    LayerDouble* target = layers->ByName(c.layer);
    const uint32_t id = target->rec.id;
    if (c.objectMovedOnto)
        layers->objectLayers.push_back(id);   // the marks made at opening are stale now
    uint32_t row = 0;
    for (uint32_t r = 0; r < layers->layers.size(); ++r)
        if (layers->layers[r] == target)
            row = r + 1;
    // The command returns 1 whether the delete is done or refused.
    EXPECT_EQ(Popup(h, row, u"DELLYR;"), 1u);
    if (c.alert) {
        EXPECT_EQ(alerts, std::vector<std::u16string>{c.alert});
        EXPECT_NE(layers->ById(id), nullptr);
        // The header plus the six layers, so no row was dropped.
        EXPECT_EQ(h.grid->GridGetRowCount(), 7u);
    } else {
        EXPECT_TRUE(alerts.empty());
        EXPECT_EQ(layers->ById(id), nullptr);
        EXPECT_EQ(Shown(h), layers->Names());
        // "A2" is neither current nor permanent, so the current mark stays on row 2.
        EXPECT_EQ(CurrentRow(h), kRowStandard);
    }
    if (h.dialog)
        CloseBox(h.dialog);
}

const LayerDeleteCase kLayerDeleteCases[] = {
    {"the current layer", u"STANDARD", false, u"Can't delete current layer"},
    {"a permanent layer", u"MERGE", false, u"Can't delete permanent layer"},
    {"a layer an object moved onto", u"B", true, u"Can't delete layer - in use"},
    {"an unused layer", u"A2", false, nullptr},
};

INSTANTIATE_TEST_SUITE_P(Hosts, LayerDeleteTest,
                         ::testing::Combine(::testing::Bool(), ::testing::ValuesIn(kLayerDeleteCases)));

// "A" is in use from the start and "B" only after opening. Purge removes "A1" and "A2", and the
// two permanent layers stay, since Add makes the first two permanent.
TEST_P(LayerGridTest, PurgeDeletesConsecutiveUnusedLayersButNotOneAnObjectMovedOntoMeanwhile)
{
    layers->objectLayers = {layers->ByName(u"A")->rec.id};
    Close();
    host = Open(IsDialog());
    layers->objectLayers.push_back(layers->ByName(u"B")->rec.id);   // after the marks were made
    Button(host, kPurge);
    EXPECT_EQ(layers->Names(), (std::vector<std::u16string>{u"MERGE", u"STANDARD", u"A", u"B"}));
    EXPECT_EQ(Shown(host), layers->Names());
    EXPECT_EQ(CurrentRow(host), kRowStandard);
}

// Trace for B: the row above, A2, has level 1, so B's level can reach 1 and then 2 and stop there.
// A under STANDARD (level 0) reaches 1 and stops. UNNESTLYR takes A back to 0 and no lower.
TEST_P(LayerGridTest, NestingGoesOneLevelBelowTheRowAboveAtMostAndNeverBelowTheTop)
{
    struct Step {
        const char16_t* command;
        uint32_t row;
        std::vector<int32_t> levels;   // of the six layers after the step
    };
    const Step steps[] = {
        {u"NESTLYR;", kRowB, {0, 0, 0, 1, 1, 1}},
        {u"NESTLYR;", kRowB, {0, 0, 0, 1, 1, 2}},
        {u"NESTLYR;", kRowB, {0, 0, 0, 1, 1, 2}},   // deeper than one below its neighbour: no
        {u"NESTLYR;", kRowA, {0, 0, 1, 1, 1, 2}},
        {u"NESTLYR;", kRowA, {0, 0, 1, 1, 1, 2}},
        {u"NESTLYR;", kRowStandard, {0, 0, 1, 1, 1, 2}},   // the first two rows stay
        {u"UNNESTLYR;", kRowA, {0, 0, 0, 1, 1, 2}},
        {u"UNNESTLYR;", kRowA, {0, 0, 0, 1, 1, 2}},
        {u"UNNESTLYR;", kRowMerge, {0, 0, 0, 1, 1, 2}},
    };
    for (const Step& s : steps) {
        Popup(host, s.row, s.command);
        std::vector<int32_t> levels;
        for (LayerDouble* l : layers->layers)
            levels.push_back(l->rec.level);
        EXPECT_EQ(levels, s.levels) << "after row " << s.row;
    }
}

// In the first pass "STANDARD" is already flagged, and the commands leave it as it was. In the
// second pass it starts clear and stays clear. Show All and Unlock All clear every layer, the
// current one included.
TEST_P(LayerGridTest, HideAllAndLockAllSpareTheCurrentLayerShowAllAndUnlockAllTakeIt)
{
    Hidden(u"STANDARD") = Locked(u"STANDARD") = 1;   // as a file may hold it
    Button(host, kHideAll);
    Button(host, kLockAll);
    for (LayerDouble* l : layers->layers) {
        const bool current = l->rec.id == layers->current;
        EXPECT_EQ(l->rec.hidden, 1) << current;
        EXPECT_EQ(l->rec.locked, 1);
    }
    Hidden(u"STANDARD") = Locked(u"STANDARD") = 0;
    Button(host, kHideAll);
    Button(host, kLockAll);
    EXPECT_EQ(Hidden(u"STANDARD"), 0);
    EXPECT_EQ(Locked(u"STANDARD"), 0);
    EXPECT_EQ(Text(host, kRowB, 2), u"hidden");
    Button(host, kShowAll);
    Button(host, kUnlockAll);
    for (LayerDouble* l : layers->layers) {
        EXPECT_EQ(l->rec.hidden, 0);
        EXPECT_EQ(l->rec.locked, 0);
    }
    EXPECT_EQ(Text(host, kRowB, 2), u"");
}

// A release on its own changes nothing. In the dialog the five notices are for the five layers
// other than "STANDARD": MERGE, A, A1, A2 and B.
TEST_P(LayerGridTest, ButtonsActOnThePressAndTellTheDocumentAsTheHostDoes)
{
    const int before = layers->Count(MSG_LayerChanged);
    MSGS_BtnNotify release{kHideAll, nullptr, 0};
    host.target->Msg(MSG_BtnNotify, &release);
    EXPECT_EQ(Hidden(u"A"), 0);
    Button(host, kHideAll);
    EXPECT_EQ(Hidden(u"A"), 1);
    // The dialog names each changed layer; the page sends one notice.
    EXPECT_EQ(layers->Count(MSG_LayerChanged) - before, IsDialog() ? 5 : 1);
}

// Row 6 is "B" at index 5. The typing is never committed by the test, so the host must commit it
// when it closes.
TEST_P(LayerGridTest, ANameTypedAndNotEnteredIsKeptWhenTheHostCloses)
{
    MSGS_GridCurCell cur{kRowB, 0, 1};
    host.grid->Msg(MSG_GridSetCurCell, &cur);
    for (char16_t ch : std::u16string(u"Roof"))
        host.grid->CtlKey(ch);
    Close();
    EXPECT_EQ(layers->layers[5]->Name(), u"Roof");
}

// The second dialog's delete frees the record of "A1". Hide All and Show All then touch every row,
// so a row still holding the freed record would be caught by the sanitizer.
TEST_P(LayerGridTest, ALayerDeletedOrAddedByAnotherDialogLeavesNoRowBehind)
{
    LayerHost other = OpenDialog();
    ASSERT_NE(other.grid, nullptr);
    Popup(other, kRowA1, u"DELLYR;");
    ASSERT_EQ(layers->ByName(u"A1"), nullptr);
    EXPECT_EQ(Shown(host), layers->Names());
    // Every row is read again: none may name the freed record.
    Button(host, kHideAll);
    Button(host, kShowAll);
    // After the delete the table is MERGE, STANDARD, A, A2, B; a new layer after "A" becomes index
    // 3, row 4, and current.
    Popup(other, kRowA, u"NEWLYR;");
    EXPECT_EQ(Shown(host), layers->Names());
    EXPECT_EQ(CurrentRow(host), 4u);
    CloseBox(other.dialog);
}

// A click in the print column sets noPrint, and the cell then shows empty.
TEST_P(LayerGridTest, TheDocumentIsMarkedAsTheHostDoes)
{
    const int before = layers->Count(MSG_DocSetModified);
    Cell(host, kRowB, 4);
    EXPECT_EQ(layers->ByName(u"B")->rec.noPrint, 1);
    EXPECT_EQ(Text(host, kRowB, 4), u"");
    // The dialog marks before each change; the page only when shown.
    EXPECT_EQ(layers->Count(MSG_DocSetModified) - before, IsDialog() ? 1 : 0);
}

// ::testing::Bool gives false and then true, named by HostName.
INSTANTIATE_TEST_SUITE_P(Hosts, LayerGridTest, ::testing::Bool(), HostName);

class LayersDlgTest : public LayerFixture {};

// An open dialog holds four subscriptions. A closed notice for any other object keeps them, and
// one for this drawing removes all of them.
TEST_F(LayersDlgTest, TheDialogNamesItsDrawingAndEndsWhenTheDrawingIsDestroyed)
{
    StandardTable();
    LayerHost h = OpenDialog();
    ASSERT_NE(h.dialog, nullptr);
    EXPECT_EQ(layers->Subscriptions(), 4u);
    h.dialog->Msg(MSG_NtfDocClosed, static_cast<IMObject*>(docMgr));   // another drawing
    EXPECT_EQ(layers->Subscriptions(), 4u);
    h.dialog->Msg(MSG_NtfDocClosed, static_cast<IMObject*>(layers));
    EXPECT_EQ(layers->Subscriptions(), 0u);
}

class LayersPageTest : public LayerFixture {};

// Deactivating drops every subscription. The delete then goes through MSG_IndexSend to the layer's
// own Msg and into Delete, and "C" is added directly, so the page hears neither.
TEST_F(LayersPageTest, EachShowingMarksTheDrawingAndFollowsChangesMadeWhileHidden)
{
    StandardTable();
    LayerHost h = OpenPage();
    ASSERT_NE(h.page, nullptr);
    auto* name = static_cast<MSGS_PSPageName*>(h.page->Msg(MSG_PSPageGetTitle, nullptr));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(std::u16string(name->title), u"Layers");
    EXPECT_EQ(MsgU32(h.page->Msg(MSG_DbOType, nullptr)), DBOTYPE_PSPAGE);
    const int marks = layers->Count(MSG_DocSetModified);
    h.page->Msg(MSG_PSPageDeactivate, nullptr);
    EXPECT_EQ(layers->Subscriptions(), 0u);
    // Deleted and added while the page was not listening.
    MSGS_IndexSend del{layers->ByName(u"A2")->rec.id, MSG_LayerDelete, nullptr};
    layers->Msg(MSG_IndexSend, &del);
    layers->Add(u"C");
    h.page->PSPageActivate(static_cast<IDraw*>(h.page->Msg(MSG_CtlGetDraw, nullptr)));
    // Showing the page again marks the drawing once more and rebuilds the rows, so the added "C"
    // is reached by Hide All.
    EXPECT_EQ(layers->Count(MSG_DocSetModified), marks + 1);
    EXPECT_EQ(Shown(h), layers->Names());
    Button(h, kHideAll);
    EXPECT_EQ(Hidden(u"C"), 1);
}

class LayerMenuFileTest : public LayerFixture {};

// The grid opens menu 105 of the document's set and runs what it returns.
TEST_F(LayerMenuFileTest, BothShippedMenuFilesGiveTheLayerMenuItsFourCommandsInOrder)
{
    struct File {
        const char* name;
        int32_t set;
    };
    // Each menu file is paired with the menu set the test reads from it.
    for (const File& f : {File{"kvw.mnu", 5}, File{"mb.mnu", 2}}) {
        SCOPED_TRACE(f.name);
        const char* src = std::getenv("KV_SOURCE_DIR");
        // KV_SOURCE_DIR, when set, names the source tree; otherwise a path relative to the working
        // directory is used.
        std::ifstream in(std::string(src ? src : "../../../..") + "/rsc/" + f.name, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(bytes.empty());
        // Each byte becomes one char16_t, which keeps single-byte text as it is.
        const std::u16string text(bytes.begin(), bytes.end());
        ObjRef<IMenuMgr> menus(MakeMenuMgr());
        menus->MenuMgrParse(text.c_str());
        const MENUITEM* e = menus->MenuMgrGetSet(f.set);
        ASSERT_NE(e, nullptr);
        std::vector<std::u16string> commands;
        // The set's entries end at the first item whose menu field is 0. Only menu 105's commands
        // are gathered, in file order.
        for (; e->menu; ++e)
            if (e->menu == 105)
                commands.emplace_back(e->command ? e->command : u"");
        EXPECT_EQ(commands, (std::vector<std::u16string>{u"NESTLYR;", u"UNNESTLYR;", u"NEWLYR;", u"DELLYR;"}));
    }
}
