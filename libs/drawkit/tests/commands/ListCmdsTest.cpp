// LIST, COUNT, COUNTA, DBLIST and ENTLIST over a drawing holding a group
// of two lines and a line: the reports' text, the files (private, shown)
// and the marks the picked entities lose.

#include <gtest/gtest.h>

#include <KvTestText.h>

#include <regex>

#include "ScriptCmdFixture.h"

namespace {

// The kind the group answers to MSG_DbOType, kept apart from OBJKIND_LINE2 so the two are counted
// separately.
constexpr uint32_t kGroupKind = 0x60010;

// A line with a display name and a listing of its own.
class NamedLine : public LineEntity {
public:
    // name is kept as a pointer, so it must outlive the line; the tests pass string literals.
    NamedLine(IMObject* doc, GPOINT2D a, GPOINT2D b, uint32_t id, uint32_t kind, const char16_t* name)
        : LineEntity(doc, a, b, id), kind(kind), name(name)
    {
    }
    void* Msg(MSGDISPATCH) override
    {
        switch (MSGID) {
        case MSG_DbOType: return MsgParm(kind);
        // The type name is the label COUNT and COUNTA report, e.g. "Group = 1".
        case MSG_EntTypeName: return const_cast<char16_t*>(name);
        case MSG_EntListText:
            // The listing is the name and id, e.g. "Group 5\n".
            StrFormat(static_cast<IStr*>(MPPTR), u"+si", u"%1 %2\n", name, static_cast<int32_t>(DbId()));
            return nullptr;
        }
        return LineEntity::Msg(MSGID, MPPTR);
    }
    uint32_t kind;
    const char16_t* name;
};

class ListCmds : public ScriptCmdFixture {
protected:
    void SetUp() override
    {
        ScriptCmdFixture::SetUp();
        // Each report shown is recorded by path and answered with the fixture document; every
        // other message is left unanswered.
        docMgr.hook = [this](uint32_t id, void* parm, void** r) {
            if (id != MSG_DMgrLoadDoc)
                return false;
            shown.push_back(static_cast<const MSGS_DMgrLoadDoc*>(parm)->path);
            *r = doc.get();
            return true;
        };
    }
    // The group of two lines at y 10, and a line at y 30.
    void Draw()
    {
        // The group is itself a line along y = 10; its two members lie at (100, 100), so a click
        // at y = 10 picks only the group.
        group = new NamedLine(doc.get(), {0, 10}, {20, 10}, 5, kGroupKind, u"Group");
        doc->Msg(MSG_DbAppend, group);
        for (uint32_t id : {6u, 7u})
            group->Msg(MSG_DbAppend, new NamedLine(doc.get(), {100, 100}, {101, 101}, id, OBJKIND_LINE2, u"Line"));
        single = new NamedLine(doc.get(), {0, 30}, {20, 30}, 8, OBJKIND_LINE2, u"Line");
        doc->Msg(MSG_DbAppend, single);
    }
    // The report read back as UTF-16, for comparison with the shown paths.
    std::u16string Report(const char* name) { return KvWide(ReportBytes(name)); }
    std::u16string ReportPath(const char* name) { return KvWide((m_documents / name).string()); }

    NamedLine* group = nullptr;
    NamedLine* single = nullptr;
    std::vector<std::u16string> shown;
};

TEST_F(ListCmds, CountTakesNestedObjectsAndLetsThePickedGo)
{
    Draw();
    Type(u"COUNT");
    ClickAt(10, 10);
    ClickAt(10, 30);
    Type(u"");
    EXPECT_EQ(ReportBytes("counttemp.txt"), "Line = 3\nGroup = 1\nTotal = 4\n\n");
    EXPECT_EQ(ReportMode("counttemp.txt"), 0600u);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], ReportPath("counttemp.txt"));
    EXPECT_FALSE(MsgBool(group->Msg(MSG_DbIsSelected, nullptr)));
    EXPECT_FALSE(MsgBool(single->Msg(MSG_DbIsSelected, nullptr)));
    EXPECT_TRUE(AtRest());

    // A second run starts from nothing.
    Type(u"COUNT");
    ClickAt(10, 10);
    Type(u"");
    // Picking only the group gives its two members and itself, so counts from the first run are
    // not carried over.
    EXPECT_EQ(ReportBytes("counttemp.txt"), "Line = 2\nGroup = 1\nTotal = 3\n\n");
}

TEST_F(ListCmds, CountAOfAnEmptyDrawingAndOfOneWithAGroup)
{
    Play(u"COUNTA;");
    EXPECT_EQ(ReportBytes("counttemp.txt"), "Total = 0\n\n");
    Draw();
    Play(u"COUNTA;");
    EXPECT_EQ(ReportBytes("counttemp.txt"), "Line = 3\nGroup = 1\nTotal = 4\n\n");
    // Each COUNTA run shows its report once.
    EXPECT_EQ(shown.size(), 2u);
    EXPECT_TRUE(AtRest());
}

TEST_F(ListCmds, CountAWithoutADrawingDoesNotStart)
{
    canvas.answers.erase(MSG_CtlGetDoc);
    // Removed first, so its absence afterwards shows that nothing was written.
    std::filesystem::remove(m_documents / "counttemp.txt");
    Type(u"COUNTA");
    EXPECT_TRUE(shown.empty());
    EXPECT_FALSE(std::filesystem::exists(m_documents / "counttemp.txt"));
    EXPECT_TRUE(AtRest());
}

TEST_F(ListCmds, ListJoinsEachPickedEntitysListing)
{
    Draw();
    Type(u"LIST");
    ClickAt(10, 30);
    ClickAt(10, 10);
    Type(u"");
    EXPECT_EQ(ReportBytes("temp.txt"), "Group 5\nLine 8\n") << "in the set's order";
    EXPECT_EQ(ReportMode("temp.txt"), 0600u);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], ReportPath("temp.txt"));
    EXPECT_FALSE(MsgBool(group->Msg(MSG_DbIsSelected, nullptr)));
}

TEST_F(ListCmds, DbListIndentsTheGroupsMembers)
{
    Draw();
    Play(u"DBLIST;");
    const std::string text = ReportBytes("temp.txt");
    // Handles differ from run to run: each is read as 0x and hex digits.
    const std::string h = "0x[0-9a-f]+";
    const std::regex want("\\nEntity=" + h + " ID=5 Group" +
                          "\\n\\| Entity=" + h + " ID=6 Line" +
                          "\\n\\| Entity=" + h + " ID=7 Line" +
                          "\\nSLEnd = " + h +
                          "\\nEntity=" + h + " ID=8 Line");
    EXPECT_TRUE(std::regex_search(text, want)) << text;
    EXPECT_EQ(text.back(), '\n');
    EXPECT_EQ(shown.size(), 1u);
}

TEST_F(ListCmds, DbListWithoutADrawingUnderTheMouseDoesNothing)
{
    // With no drawing under the mouse, neither DBLIST nor ENTLIST shows a report.
    pgp[hCsrDoc] = nullptr;
    Play(u"DBLIST;ENTLIST;");
    EXPECT_TRUE(shown.empty());
    EXPECT_TRUE(AtRest());
}

}  // namespace
