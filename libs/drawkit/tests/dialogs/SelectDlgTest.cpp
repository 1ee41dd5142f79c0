// The choosers of a document's entries over the document double: what each
// lists and marks, and that the asker hears exactly one answer however the
// dialog ends (a choice, the close box, a cell still being typed, a second
// click before the end arrives), and none once it has been told to forget
// its asker.

#include "SelectFixture.h"


namespace {

using GridMaker = IDialog* (*)(IDocFile*, IMObject*, unsigned int, void*);

// One chooser the name-list tests loop over: a label for the trace, its maker, the message its
// asker should hear and its header text.
struct GridChooser {
    const char* what;
    GridMaker make;
    uint32_t answer;
    const char16_t* header;
};

const GridChooser kGridChoosers[] = {
    {"layers", &MakeDlgLayerSelect, MSG_LayerSelected, u"Layer name:"},
    {"line styles", &MakeDlgLStyleSelect, MSG_LStyleSelected, u"Line style:"},
    {"fill styles", &MakeDlgFStyleSelect, MSG_FStyleSelected, u"Fill style:"},
    {"fonts", &MakeDlgFontSelect, MSG_FontSelected, u"Font name:"},
};

int kCallerData = 0;   // its address is the caller's data

} // namespace

class SelectDlgTest : public SelectFixture {
protected:
    // The first and third entries share a name, so a click on the third shows which id a lookup by
    // name returns.
    void AddThree()
    {
        doc->Add(u"Alpha", 11);
        doc->Add(u"Beta", 12);
        doc->Add(u"Alpha", 13);   // a second entry of the same name
    }
};

TEST_F(SelectDlgTest, NameListsShowTheEntriesInTableOrderWithTheCurrentOneMarked)
{
    AddThree();
    for (const GridChooser& c : kGridChoosers) {
        SCOPED_TRACE(c.what);
        // Id 12 belongs to Beta alone, so only grid row 2 should be marked; row 0 is the header.
        IDialog* dlg = c.make(doc, &asker, 12, &kCallerData);
        ASSERT_NE(dlg, nullptr);
        RowGrid* grid = RowGrid::s_last;
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->NotifyTarget(), dlg);
        EXPECT_EQ(grid->cols, 1u);
        EXPECT_EQ(grid->width, 293);
        ASSERT_EQ(grid->rows.size(), 4u);
        EXPECT_EQ(grid->rows[0].text, c.header);
        EXPECT_TRUE(grid->rows[0].readOnly && grid->rows[0].shaded);
        EXPECT_FALSE(grid->rows[0].clickable);
        const char16_t* names[] = {u"Alpha", u"Beta", u"Alpha"};
        for (size_t r = 1; r < 4; ++r) {
            EXPECT_EQ(grid->rows[r].text, names[r - 1]);
            EXPECT_TRUE(grid->rows[r].clickable);
            EXPECT_EQ(grid->rows[r].level, 0);
            EXPECT_EQ(grid->rows[r].marked, r == 2) << r;
        }
        // Closed and drained so the next chooser starts after this dialog has ended.
        CloseBox(dlg);
        Drain();
    }
}

TEST_F(SelectDlgTest, SubLayersAreIndentedByTheirNestingLevel)
{
    AddThree();
    // One level for each of the three entries, in table order.
    doc->layerLevels = {0, 1, 2};
    IDialog* dlg = MakeDlgLayerSelect(doc, &asker, 12, nullptr);
    ASSERT_NE(dlg, nullptr);
    std::vector<int32_t> levels;
    for (size_t r = 1; r < RowGrid::s_last->rows.size(); ++r)
        levels.push_back(RowGrid::s_last->rows[r].level);
    EXPECT_EQ(levels, (std::vector<int32_t>{0, 1, 2}));
    CloseBox(dlg);
    Drain();
}

TEST_F(SelectDlgTest, AnIdThatNamesNoEntryMarksNothing)
{
    AddThree();
    // 99 matches none of the ids 11, 12 and 13.
    IDialog* dlg = MakeDlgFontSelect(doc, &asker, 99, nullptr);
    ASSERT_NE(dlg, nullptr);
    for (const RowGrid::Row& row : RowGrid::s_last->rows)
        EXPECT_FALSE(row.marked);
    CloseBox(dlg);
}

TEST_F(SelectDlgTest, AClickAnswersTheNameWithTheIdTheTableFindsFirst)
{
    AddThree();
    for (const GridChooser& c : kGridChoosers) {
        SCOPED_TRACE(c.what);
        asker.heard.clear();
        ASSERT_NE(c.make(doc, &asker, 0, &kCallerData), nullptr);
        RowGrid* grid = RowGrid::s_last;
        // Row 3 holds the entry with id 13, but the answer carries 11: the name is looked up again
        // and the first Alpha wins.
        grid->Click(3);   // the second "Alpha"
        ASSERT_EQ(asker.heard.size(), 1u);
        EXPECT_EQ(asker.heard[0].msg, c.answer);
        EXPECT_EQ(asker.heard[0].name, u"Alpha");
        EXPECT_EQ(asker.heard[0].id, 11u);
        EXPECT_EQ(asker.heard[0].data, &kCallerData);
        Drain();
        // The end is posted, so the dialog is gone only after Drain, and still no second answer
        // arrives.
        EXPECT_EQ(RowGrid::s_last, nullptr) << "the dialog ends after the choice";
        EXPECT_EQ(asker.heard.size(), 1u);
    }
}

// Every road to the end of a name list: the answers the asker hears.
TEST_F(SelectDlgTest, EveryEndOfANameListAnswersOnceOrNotAtAll)
{
    struct Road {
        const char* what;
        void (*run)(IDialog* dlg, RowGrid* grid, SelDoc* doc);
        std::vector<std::pair<std::u16string, uint32_t>> answers;
    };
    const Road roads[] = {
        {"closed without a choice", [](IDialog* dlg, RowGrid*, SelDoc*) { CloseBox(dlg); }, {{u"<null>", 0}}},
        {"a click, then closed before the end arrives",
         [](IDialog* dlg, RowGrid* grid, SelDoc*) {
             // The click answers Beta; the close that follows before the posted end is dispatched
             // must add nothing.
             grid->Click(2);
             CloseBox(dlg);
         },
         {{u"Beta", 12}}},
        {"two clicks before the end arrives",
         [](IDialog*, RowGrid* grid, SelDoc*) {
             // The second click, on Alpha, comes before the end is dispatched and is dropped.
             grid->Click(2);
             grid->Click(1);
         },
         {{u"Beta", 12}}},
        {"closed while a cell is being typed",
         [](IDialog* dlg, RowGrid* grid, SelDoc*) {
             // A row still being typed counts as the choice when the box is closed, so Beta is
             // answered.
             grid->typedRow = 2;
             CloseBox(dlg);
         },
         {{u"Beta", 12}}},
        {"the header cell reported",
         [](IDialog* dlg, RowGrid* grid, SelDoc*) {
             // A report for the header row answers nothing, so the later close gives the empty
             // answer.
             grid->Click(0);
             CloseBox(dlg);
         },
         {{u"<null>", 0}}},
        {"the entry went before the click",
         [](IDialog*, RowGrid* grid, SelDoc* doc) {
             // Beta's entry goes but its row stays, so the click answers the row's name with id 0
             // because the lookup finds nothing.
             doc->entries.erase(doc->entries.begin() + 1);
             grid->Click(2);
         },
         {{u"Beta", 0}}},
        {"the asker forgotten",
         [](IDialog* dlg, RowGrid* grid, SelDoc*) {
             // Once told its asker is gone, the dialog answers nothing, yet the click still ends
             // it.
             dlg->Msg(MSG_CtlChildDlgDone, nullptr);
             grid->Click(2);
         },
         {}},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.what);
        // Each road gets its own document, so the entry one road erases cannot change another.
        SelDoc* fresh = new SelDoc();
        fresh->Add(u"Alpha", 11);
        fresh->Add(u"Beta", 12);
        asker.heard.clear();
        IDialog* dlg = MakeDlgLayerSelect(fresh, &asker, 11, &kCallerData);
        ASSERT_NE(dlg, nullptr);
        road.run(dlg, RowGrid::s_last, fresh);
        Drain();
        EXPECT_EQ(RowGrid::s_last, nullptr) << "the dialog has ended";
        ASSERT_EQ(asker.heard.size(), road.answers.size());
        for (size_t i = 0; i < road.answers.size(); ++i) {
            EXPECT_EQ(asker.heard[i].msg, uint32_t(MSG_LayerSelected));
            EXPECT_EQ(asker.heard[i].name, road.answers[i].first);
            EXPECT_EQ(asker.heard[i].id, road.answers[i].second);
            EXPECT_EQ(asker.heard[i].data, &kCallerData);
        }
        fresh->Release();
    }
}

TEST_F(SelectDlgTest, TheSheetSelectorMarksTheGivenSheetAndAnswersTheSheetFoundByName)
{
    // Sheets are given by object, not by id; the first and third share a name.
    SelEntry* first = doc->Add(u"Plan", 0);
    SelEntry* other = doc->Add(u"Elevation", 0);
    doc->Add(u"Plan", 0);
    // Passing the middle sheet marks row 2 only.
    IDialog* dlg = MakeDlgSheetSelect(doc, &asker, other, &kCallerData);
    ASSERT_NE(dlg, nullptr);
    RowGrid* grid = RowGrid::s_last;
    ASSERT_EQ(grid->rows.size(), 4u);
    EXPECT_EQ(grid->rows[0].text, u"Sheet name:");
    const bool marks[] = {false, true, false};
    for (size_t r = 1; r < 4; ++r)
        EXPECT_EQ(grid->rows[r].marked, marks[r - 1]) << r;
    // Row 3 is the second Plan, but the answer names the first object: the sheet is found by name.
    grid->Click(3);
    Drain();
    ASSERT_EQ(asker.heard.size(), 1u);
    EXPECT_EQ(asker.heard[0].msg, uint32_t(MSG_DocSheetSelected));
    EXPECT_EQ(asker.heard[0].name, u"Plan");
    EXPECT_EQ(asker.heard[0].object, first);
    EXPECT_EQ(asker.heard[0].data, &kCallerData);

    // No sheet to mark, and closed: the empty answer.
    asker.heard.clear();
    // A null sheet marks no row.
    dlg = MakeDlgSheetSelect(doc, &asker, nullptr, &kCallerData);
    ASSERT_NE(dlg, nullptr);
    for (const RowGrid::Row& row : RowGrid::s_last->rows)
        EXPECT_FALSE(row.marked);
    CloseBox(dlg);
    Drain();
    ASSERT_EQ(asker.heard.size(), 1u);
    EXPECT_EQ(asker.heard[0].name, u"<null>");
    EXPECT_EQ(asker.heard[0].object, nullptr);
    EXPECT_EQ(asker.heard[0].data, &kCallerData);
}

TEST_F(SelectDlgTest, ADocumentWithoutEntriesShowsOnlyTheHeader)
{
    IDialog* dlg = MakeDlgSheetSelect(doc, &asker, nullptr, nullptr);
    ASSERT_NE(dlg, nullptr);
    // Only the header row is left when the document has no entries.
    EXPECT_EQ(RowGrid::s_last->rows.size(), 1u);
    CloseBox(dlg);
}

// The sample choosers: which style the strip shows chosen, and the answers.
TEST_F(SelectDlgTest, SampleChoosersShowTheirCurrentStyleAndAnswerOnce)
{
    SelEntry* dashed = doc->Add(u"Dashed", 21);
    SelEntry* dotted = doc->Add(u"Dotted", 22);
    // Makes the line style current while the id given to each chooser names the other style.
    doc->current = dotted;
    struct Case {
        const char* what;
        GridMaker make;
        uint32_t answer;
        unsigned int curId;
        IMObject* chosen;
    };
    // The line style strip shows the document's current style even when the id names Dashed; the
    // fill style strip shows the style of the id, and nothing for 77.
    const Case cases[] = {
        {"line styles: the document's current whatever the id", &MakeDlgLStyleSelect2, MSG_LStyleSelected, 21, dotted},
        {"fill styles: the one of the id", &MakeDlgFStyleSelect2, MSG_FStyleSelected, 21, dashed},
        {"fill styles: an id of nothing", &MakeDlgFStyleSelect2, MSG_FStyleSelected, 77, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        asker.heard.clear();
        IDialog* dlg = c.make(doc, &asker, c.curId, &kCallerData);
        ASSERT_NE(dlg, nullptr);
        IMObject* strip = Child(dlg, 1710);
        ASSERT_NE(strip, nullptr);
        EXPECT_EQ(strip->Msg(MSG_GCtlGetSel, nullptr), c.chosen);
        dlg->Msg(MSG_GCtlItemPicked, dotted);
        // Both picks come before the posted end; only the first, Dotted with id 22, is answered.
        dlg->Msg(MSG_GCtlItemPicked, dashed);   // before the end arrives
        Drain();
        ASSERT_EQ(asker.heard.size(), 1u);
        EXPECT_EQ(asker.heard[0].msg, c.answer);
        EXPECT_EQ(asker.heard[0].name, u"Dotted");
        EXPECT_EQ(asker.heard[0].id, 22u);
        EXPECT_EQ(asker.heard[0].data, &kCallerData);
    }
}

TEST_F(SelectDlgTest, ASampleChooserClosedOrForgottenAnswersAsANameListDoes)
{
    doc->Add(u"Dashed", 21);
    IDialog* dlg = MakeDlgLStyleSelect2(doc, &asker, 0, &kCallerData);
    ASSERT_NE(dlg, nullptr);
    CloseBox(dlg);
    Drain();
    ASSERT_EQ(asker.heard.size(), 1u);
    EXPECT_EQ(asker.heard[0].name, u"<null>");
    EXPECT_EQ(asker.heard[0].id, 0u);
    EXPECT_EQ(asker.heard[0].data, &kCallerData);

    asker.heard.clear();
    dlg = MakeDlgFStyleSelect2(doc, &asker, 0, &kCallerData);
    ASSERT_NE(dlg, nullptr);
    // After being told its asker is gone, the chooser ends without answering.
    dlg->Msg(MSG_CtlChildDlgDone, nullptr);
    Drain();
    EXPECT_TRUE(asker.heard.empty());
}

class PickSymTest : public SelectFixture {
protected:
    void SetUp() override
    {
        SelectFixture::SetUp();
        // Records what the command manager is sent, so the tests can count the prompt being
        // switched off and on.
        prompt = Install(hCmdMgr, new Recorder());
    }
    Recorder* prompt = nullptr;
};

TEST_F(PickSymTest, APickAnswersTheSymbolAndItsNameAndTheClosedPickerTheEmptyAnswer)
{
    SelEntry* door = doc->AddSymbol(u"Door");
    // A symbol made without a name field is answered with a <null> name.
    SelEntry* nameless = doc->AddSymbol(u"Window", false);
    struct Case {
        const char* what;
        SelEntry* picked;
        std::u16string name;
    };
    const Case cases[] = {{"a named symbol", door, u"Door"}, {"a symbol without a name field", nameless, u"<null>"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        asker.heard.clear();
        IDialog* dlg = MakeDlgPickSym(doc, &asker);
        ASSERT_NE(dlg, nullptr);
        dlg->Msg(MSG_GCtlItemPicked, c.picked);
        // A second pick before the end is dispatched is dropped, so the asker hears only the
        // first.
        dlg->Msg(MSG_GCtlItemPicked, door);
        Drain();
        ASSERT_EQ(asker.heard.size(), 1u);
        EXPECT_EQ(asker.heard[0].msg, uint32_t(MSG_DlgPickSymResult));
        EXPECT_EQ(asker.heard[0].object, c.picked);
        EXPECT_EQ(asker.heard[0].name, c.name);
    }
    // Each picker switched the prompt off while it was open.
    EXPECT_EQ(prompt->Count(MSG_CmdMgrPromptOff), 2u);
    EXPECT_EQ(prompt->Count(MSG_CmdMgrPromptOn), 2u);
}

TEST_F(PickSymTest, ASecondPickerClosesTheFirstWhoseAskerHearsTheEmptyAnswer)
{
    doc->AddSymbol(u"Door");
    SelAsker second;
    IDialog* first = MakeDlgPickSym(doc, &asker);
    ASSERT_NE(first, nullptr);
    IDialog* next = MakeDlgPickSym(doc, &second);
    ASSERT_NE(next, nullptr);
    // Making the second picker closes the first at once: its asker hears the empty answer before
    // any Drain.
    ASSERT_EQ(asker.heard.size(), 1u);
    EXPECT_EQ(asker.heard[0].object, nullptr);
    EXPECT_EQ(asker.heard[0].name, u"<null>");
    EXPECT_TRUE(second.heard.empty());
    // The first picker switched the prompt back on when it closed; the second still holds it off.
    EXPECT_EQ(prompt->Count(MSG_CmdMgrPromptOn), 1u);
    // A close answers the second asker with the empty answer straight away.
    next->Msg(MSG_DlgClose, nullptr);
    ASSERT_EQ(second.heard.size(), 1u);
    EXPECT_EQ(second.heard[0].object, nullptr);
    EXPECT_EQ(prompt->Count(MSG_CmdMgrPromptOff), 2u);
    EXPECT_EQ(prompt->Count(MSG_CmdMgrPromptOn), 2u);
}

TEST_F(PickSymTest, AnAskerThatLetGoHearsNothingAndTheClickStillCloses)
{
    SelEntry* door = doc->AddSymbol(u"Door");
    IDialog* dlg = MakeDlgPickSym(doc, &asker);
    ASSERT_NE(dlg, nullptr);
    // A null asker detaches the picker from its asker.
    dlg->Msg(MSG_DlgPickSymSetAsker, nullptr);
    dlg->Msg(MSG_GCtlItemPicked, door);
    Drain();
    EXPECT_TRUE(asker.heard.empty());
    // The prompt being switched back on shows that the pick still closed the picker.
    EXPECT_EQ(prompt->Count(MSG_CmdMgrPromptOn), 1u) << "the picker has gone";
}
