// The Session Data page on a fresh session: its groups and which of them
// start expanded, flags toggled by a click, choices, typed values written
// into the session record and shown again at the next activation, and the
// rows that take no edits (the start time, the process's arguments).

#include "PagesFixture.h"

#include <algorithm>

namespace {

// The internal fonts the Default_Font choice offers.
class FontListDouble : public IMObject {
public:
    // The list is made once the system object exists.
    void Fill()
    {
        list = MakeStrList();
        for (const char16_t* name : {u"unicode.ttf", u"verdana.ttf", u"arial.ttf"})
            list->StrListAdd(name);
    }
    void Drop()
    {
        if (list)
            list->Release();
        list = nullptr;
    }
    void* Msg(uint32_t id, void*) override { return id == MSG_IntFontGetList ? list : nullptr; }
    IStrList* list = nullptr;
};

bool Has(const std::vector<std::u16string>& texts, const char16_t* text)
{
    return std::find(texts.begin(), texts.end(), std::u16string(text)) != texts.end();
}

} // namespace

class SessionPage : public PagesFixture {
protected:
    void SetUp() override
    {
        PagesFixture::SetUp();
        fonts.Fill();
        pgp[hIntFontMgr] = &fonts;
        pgp[hSessionMgr]->Msg(MSG_SessSetDfltFont, const_cast<char16_t*>(u"arial.ttf"));
        page = MakeSessionPSPage(nullptr, sheet);
        grid = Show(page);
        ASSERT_NE(grid, nullptr);
    }
    void TearDown() override
    {
        top->Release();
        top = nullptr;
        pgp[hIntFontMgr] = nullptr;
        fonts.Drop();
        PagesFixture::TearDown();
    }
    // The process's arguments as the session reports them.
    std::vector<std::u16string> Args()
    {
        int count = 0;
        char16_t** argv = System()->SysArgv(&count);
        std::vector<std::u16string> out;
        for (int i = 0; argv && i < count && argv[i]; ++i)
            out.emplace_back(argv[i]);
        return out;
    }

    FontListDouble fonts;
    IPSPage* page = nullptr;
    IDataGridCtl* grid = nullptr;
};

TEST_F(SessionPage, AFreshSessionShowsTheHeadingsWithOnlyInformationExpanded)
{
    std::vector<std::u16string> tags = {
        u"Tag", u"Controls", u"Untitled_Windows", u"System_File_Dlgs", u"Inside_Toolbars", u"Right_Btn",
        u"Middle_Btn", u"Main_Menu", u"UI_Document", u"Default_Font", u"Text_Height", u"Behavior", u"AutoSaveMin",
        u"RolloverAlways", u"RolloverDrag", u"RolloverDelay", u"TTWaitMs", u"TTShowMs", u"ObjActions", u"Options",
        u"SaveCompressed", u"CvtMergeLayer", u"CvtOldEnts", u"Effects", u"EditRedraw", u"CanAnimate",
        u"Antialiasing", u"Preferences", u"Week_Starts", u"Information", u"startTime"};
    const std::vector<std::u16string> args = Args();
    for (size_t i = 0; i < args.size(); ++i)
        tags.emplace_back(u"CmdLine parm");
    EXPECT_EQ(Column(grid, 0), tags);
    EXPECT_EQ(std::u16string(grid->GridGetCellText(0, 1)), u"Value");

    const struct {
        const char16_t* tag;
        const char16_t* value;
    } values[] = {
        {u"Right_Btn", u"Circular Menu"}, {u"Middle_Btn", u"Wheel Zoom Only"}, {u"Main_Menu", u"yes"},
        {u"Text_Height", u"18"}, {u"Default_Font", u"arial.ttf"}, {u"UI_Document", u"%Documents/ui.kvdwg"},
        {u"Week_Starts", u"Sunday"}, {u"Controls", u""},
    };
    for (const auto& v : values)
        EXPECT_EQ(std::u16string(grid->GridGetCellText(RowOf(grid, v.tag), 1)), v.value) << "row " << RowOf(grid, v.tag);
    for (size_t i = 0; i < args.size(); ++i)
        EXPECT_EQ(std::u16string(grid->GridGetCellText(uint32_t(tags.size() - args.size() + i), 1)), args[i]);

    // Only the headings and the Information group's rows are drawn.
    std::vector<std::u16string> shown = Drawn(grid);
    for (const char16_t* heading : {u"Controls", u"Behavior", u"Options", u"Effects", u"Preferences", u"Information",
                                    u"startTime"})
        EXPECT_TRUE(Has(shown, heading)) << "not shown";
    for (const char16_t* hidden : {u"Right_Btn", u"Text_Height", u"AutoSaveMin", u"Week_Starts"})
        EXPECT_FALSE(Has(shown, hidden)) << "shown";
    EXPECT_EQ(Has(shown, u"CmdLine parm"), !args.empty());

    // Expanding Controls shows its fields with their values.
    grid->GridSetRowExpanded(RowOf(grid, u"Controls"), true);
    shown = Drawn(grid);
    for (const char16_t* field : {u"Untitled_Windows", u"System_File_Dlgs", u"Inside_Toolbars", u"Right_Btn",
                                  u"Circular Menu", u"Middle_Btn", u"Wheel Zoom Only", u"Main_Menu", u"UI_Document",
                                  u"Default_Font", u"Text_Height", u"18"})
        EXPECT_TRUE(Has(shown, field)) << "not shown";
}

TEST_F(SessionPage, AClickOnMainMenuTogglesItAtOnceAndRebuildsTheWindows)
{
    const uint32_t row = RowOf(grid, u"Main_Menu");
    Click(grid, row);
    EXPECT_EQ(Session()->mainMenu, 0);
    EXPECT_EQ(std::u16string(grid->GridGetCellText(row, 1)), u"no");
    EXPECT_EQ(winMgr.rebuilds, 1);
    Click(grid, row);
    EXPECT_EQ(Session()->mainMenu, 1);
    EXPECT_EQ(winMgr.rebuilds, 2);
    // Other flags change their field alone.
    Click(grid, RowOf(grid, u"CanAnimate"));
    EXPECT_EQ(Session()->canAnimate, 1);
    EXPECT_EQ(winMgr.rebuilds, 2);
}

TEST_F(SessionPage, AChoiceStoresTheValueOfTheChosenText)
{
    const struct Case {
        const char16_t* tag;
        int32_t choice;            // from 1; 0 chooses nothing
        int32_t SESSIONDATA::*field;
        int32_t want;
        const char16_t* shown;
    } cases[] = {
        {u"Right_Btn", 3, &SESSIONDATA::rbType, 2, u"Standard Menu"},
        {u"Right_Btn", 0, &SESSIONDATA::rbType, 2, u"Standard Menu"},
        {u"Right_Btn", 1, &SESSIONDATA::rbType, 0, u"Enter"},
        {u"Middle_Btn", 1, &SESSIONDATA::mbType, 0, u"Dynamic Pan"},
        {u"Week_Starts", 2, &SESSIONDATA::weekStarts, 1, u"Monday"},
        {u"Week_Starts", 3, &SESSIONDATA::weekStarts, 1, u"Monday"},   // past the list: nothing
        {u"Default_Font", 2, &SESSIONDATA::dfltFontIndex, 1, u"verdana.ttf"},
    };
    for (const Case& c : cases) {
        const uint32_t row = RowOf(grid, c.tag);
        Choose(page, row, c.choice);
        EXPECT_EQ(Session()->*c.field, c.want) << c.choice;
        EXPECT_EQ(std::u16string(grid->GridGetCellText(row, 1)), c.shown) << c.choice;
    }
    // The font's index wins over the name it had.
    auto* name = static_cast<const char16_t*>(pgp[hSessionMgr]->Msg(MSG_SessGetDfltFont, nullptr));
    EXPECT_EQ(std::u16string(name), u"verdana.ttf");
    // A choice notice for a row that holds no choice changes nothing.
    Choose(page, RowOf(grid, u"Text_Height"), 1);
    EXPECT_EQ(Session()->textHeight, 18);
}

TEST_F(SessionPage, TypedValuesGoIntoTheRecordAndAreShownAgainNextTime)
{
    const uint64_t start = Session()->startTime;
    Type(grid, RowOf(grid, u"Text_Height"), u"24");
    Type(grid, RowOf(grid, u"TTWaitMs"), u"350");
    Type(grid, RowOf(grid, u"AutoSaveMin"), u"2.5");
    Type(grid, RowOf(grid, u"UI_Document"), u"%Documents/other \"ui\".kvdwg");
    // The time type's parser stores nothing.
    Type(grid, RowOf(grid, u"startTime"), u"2001-02-03 04:05:06");
    EXPECT_EQ(Session()->textHeight, 24);
    EXPECT_EQ(Session()->ttWaitMs, 350);
    EXPECT_EQ(Session()->aSaveMin, 2.5);
    EXPECT_EQ(std::u16string(Session()->uiDoc->StrText()), u"%Documents/other \"ui\".kvdwg");
    EXPECT_EQ(Session()->startTime, start);

    // What the rest of the program changed meanwhile shows at the next
    // activation, and the typed values stay.
    Session()->ttShowMs = 1234;
    sheet->PSSelectPage(page->PSPageGetTitle());
    grid = AsView<IDataGridCtl>(static_cast<IMObject*>(page->DbFindChildId(600)));
    const struct {
        const char16_t* tag;
        const char16_t* value;
    } shown[] = {
        {u"Text_Height", u"24"}, {u"TTWaitMs", u"350"}, {u"TTShowMs", u"1234"}, {u"AutoSaveMin", u"2.5"},
        {u"UI_Document", u"%Documents/other \"ui\".kvdwg"},
    };
    for (const auto& s : shown)
        EXPECT_EQ(std::u16string(grid->GridGetCellText(RowOf(grid, s.tag), 1)), s.value);
    EXPECT_EQ(grid->GridGetRowCount(), uint32_t(31 + Args().size())) << "refilled, not appended";
}

TEST_F(SessionPage, TheArgumentRowsAreReadOnlyAndTheArgumentsNeverChange)
{
    const std::vector<std::u16string> args = Args();
    const uint32_t first = RowOf(grid, u"CmdLine parm");
    ASSERT_EQ(first != 0, !args.empty());
    for (size_t i = 0; i < args.size(); ++i) {
        const uint32_t row = first + uint32_t(i);
        Type(grid, row, u"a much longer text than any argument of the test program has");
        EXPECT_EQ(std::u16string(grid->GridGetCellText(row, 1)), args[i]);
        // Even a notice the grid would not send leaves the argument alone.
        grid->GridSetCellText(row, 1, u"x");
        MSGS_GridNotify n{grid, row, 1};
        page->Msg(MSG_GridCellChanged, &n);
    }
    EXPECT_EQ(Args(), args);
}
