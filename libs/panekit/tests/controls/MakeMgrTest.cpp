// The control maker: the keyword registry, the template runner's lines,
// braces and END, its failures, and the field readers the makers use.

#include <gtest/gtest.h>

#include <basekit.h>
#include <panekit.h>

#include <string>
#include <vector>

#include "KvCoreFixture.h"
#include "panekit/controls/CControl.h"

namespace {

// A control with no parent, so that the runner has a node to put the controls it makes under.
struct Root : CControl {
    Root() : CControl(nullptr, 0) {}
};

// What the test keyword makers saw.
struct Seen {
    std::vector<std::u16string> rest;   // the line after the keyword
    std::vector<IMObject*> parents;
    // The maker puts its parameter into both of MakeProbe's arguments, which is how MakeProbe
    // tells such a call apart.
    std::vector<void*> raw;             // parameters of calls by type id
};
Seen& TheSeen()
{
    // A function-local static lets the free maker functions reach it; SetUp resets it before each
    // test.
    static Seen seen;
    return seen;
}

// Makes a bare control under the stack top and keeps the rest of the line.
IMObject* MakeProbe(const char16_t** cursor, IMObject** top)
{
    // The same pointer in both arguments marks a call by type id: only the parameter is recorded
    // and nothing is made.
    if (static_cast<void*>(cursor) == static_cast<void*>(top)) {
        TheSeen().raw.push_back(cursor);
        return nullptr;
    }
    TheSeen().rest.emplace_back(*cursor);
    TheSeen().parents.push_back(*top);
    // Each probe is a plain control with id 7 under the current stack top; with no parent, nothing
    // is made.
    return *top ? new CControl(*top, 7) : nullptr;
}

IMObject* MakeOther(const char16_t** cursor, IMObject** top)
{
    // "other" is pushed before the line's rest, so it comes first in rest and shows which maker
    // ran.
    TheSeen().rest.emplace_back(u"other");
    return MakeProbe(cursor, top);
}

// The children of a node, in order.
std::vector<IDbObject*> Children(IDbObject* node)
{
    std::vector<IDbObject*> out;
    IDbObject* end = node->DbSLEnd();
    // The walk follows DbNextMain from DbFirstSL until it reaches DbSLEnd or a null.
    for (IDbObject* c = node->DbFirstSL(); c && c != end; c = c->DbNextMain())
        out.push_back(c);
    return out;
}

} // namespace

class MakeMgr : public KvCoreFixture {
protected:
    void SetUp() override
    {
        KvCoreFixture::SetUp();
        TheSeen() = Seen{};
        maker = static_cast<IMakeMgr*>(MakeCMakeMgr());
        ASSERT_NE(maker, nullptr);
        // Making the maker puts it into the hMakeMgr slot, and releasing it in TearDown empties
        // that slot again.
        ASSERT_EQ(pgp[hMakeMgr], maker);
        // Type id 0 gives PROBE the first free type id.
        maker->MakeMgrAddKeyword(0, u"PROBE", MakeProbe);
        root = new Root();
    }
    void TearDown() override
    {
        root->Release();
        maker->Release();
        EXPECT_EQ(pgp[hMakeMgr], nullptr);
        KvCoreFixture::TearDown();
    }
    IMObject* Run(const char16_t* text) { return maker->MakeMgrRunScript(root, text); }

    IMakeMgr* maker = nullptr;
    Root* root = nullptr;
};

TEST_F(MakeMgr, BracesNestControlsUnderTheOneAbove)
{
    // The first { pushes PROBE 1 and the second pushes PROBE 2; each } pops one level; comments,
    // empty lines and CR LF are skipped; END stops the run, so PROBE 6 is never made.
    IMObject* first = Run(u"// a comment\r\nPROBE 1\n{\n\nPROBE 2\n{\nPROBE 3\n}\nPROBE 4\n}\r\nPROBE 5\nEND\nPROBE 6\n");
    const auto top = Children(root);
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(first, top[0]);
    const auto inner = Children(top[0]);
    ASSERT_EQ(inner.size(), 2u);
    EXPECT_EQ(Children(inner[0]).size(), 1u);
    EXPECT_EQ(TheSeen().rest, (std::vector<std::u16string>{u"1", u"2", u"3", u"4", u"5"}));
}

TEST_F(MakeMgr, FailuresAnswerNullAndLeaveWhatWasMade)
{
    const struct Case {
        const char16_t* text;
        size_t made;
    } cases[] = {
        {u"PROBE 1\nPROBE 2\n", 2},                 // no END
        {u"PROBE 1\nNOSUCH 2\nEND\n", 1},           // unknown keyword
        {u"PROBE 1\n}\nPROBE 2\nEND\n", 1},         // a pop below the given parent
        {u"PROBE 1\n \nEND\n", 1},                  // a line without a keyword
        {u"LABEL2 1,PARENT,0,0,10,10,0,\"unterminated\nEND\n", 0},
        {u"LABEL2 1,NOWHERE,0,0,10,10,0,\"x\",NONE\nEND\n", 0},
        {u"LABEL2 1,PARENT,0,0,10,10,0,\"no option\"\nEND\n", 0},
        {u"WINDOW x,0,0,10,10,no\nEND\n", 0},
        {u"", 0},
    };
    for (const Case& c : cases) {
        Root* fresh = new Root();
        // Each failure answers null but keeps what was made before it, for example two probes when
        // END is missing.
        EXPECT_EQ(maker->MakeMgrRunScript(fresh, c.text), nullptr);
        EXPECT_EQ(Children(fresh).size(), c.made);
        fresh->Release();
    }
    EXPECT_EQ(maker->MakeMgrRunScript(root, nullptr), nullptr);
}

TEST_F(MakeMgr, NestingStopsAtSixtyThreeLevels)
{
    auto nested = [](int levels) {
        // Each "{" pushes the control made just before it, so levels braces nest that many levels
        // deep.
        std::u16string t = u"PROBE 0\n";
        for (int i = 0; i < levels; ++i)
            t += u"{\nPROBE 1\n";
        t += u"END\n";
        return t;
    };
    EXPECT_NE(Run(nested(63).c_str()), nullptr);
    Root* fresh = new Root();
    EXPECT_EQ(maker->MakeMgrRunScript(fresh, nested(64).c_str()), nullptr);
    fresh->Release();
}

TEST_F(MakeMgr, BraceFirstPushesTheGivenParentAndALoneSlashIsAControlLine)
{
    // A leading { pushes the given parent itself, so both probes land under root; "/PROBE 2"
    // counts as a control line, not as a comment.
    EXPECT_NE(Run(u"{\nPROBE 1\n}\n/PROBE 2\nEND"), nullptr);
    EXPECT_EQ(Children(root).size(), 2u);
    ASSERT_EQ(TheSeen().parents.size(), 2u);
    EXPECT_EQ(TheSeen().parents[0], root);
    EXPECT_EQ(TheSeen().parents[1], root);
    EXPECT_EQ(TheSeen().rest[1], u"2");
}

TEST_F(MakeMgr, TheLaterKeywordWinsByNameAndByTypeId)
{
    maker->MakeMgrAddKeyword(CTLTYPE_LABEL2, u"LABEL2", MakeOther);
    // Keywords match without regard to case, and MakeOther, registered later, replaces the
    // built-in maker.
    EXPECT_NE(Run(u"label2 x\nEND"), nullptr);
    EXPECT_EQ(TheSeen().rest.front(), u"other");
    int marker = 0;
    // A message whose id is a type id reaches that keyword's maker with its parameter.
    EXPECT_EQ(maker->Msg(CTLTYPE_LABEL2, &marker), nullptr);
    ASSERT_EQ(TheSeen().raw.size(), 1u);
    EXPECT_EQ(TheSeen().raw[0], &marker);
    EXPECT_EQ(maker->Msg(4099, &marker), nullptr);   // no keyword has it
    EXPECT_EQ(TheSeen().raw.size(), 1u);
    // Type id 0 takes the next free ids; the test keyword took the first.
    maker->MakeMgrAddKeyword(0, u"PROBE2", MakeProbe);
    // PROBE took CTLTYPE_FIRSTFREE, so PROBE2 answers at the next id.
    maker->Msg(CTLTYPE_FIRSTFREE + 1, &marker);
    EXPECT_EQ(TheSeen().raw.size(), 2u);
}

TEST_F(MakeMgr, TemplateLabelsKeepTheirTextsWhateverTheirLength)
{
    const std::u16string longText(5000, u'w');
    // Doubled quotes and \n are decoded, and GROUPBOX's 288 by 288 is added to its corner, giving
    // 308 and 328, while LABEL2's -10 is kept as given.
    const std::u16string t = u"LABEL2 4,PARENT,10,70,-10,-76,0,\"say \"\"hi\"\"\\n\",FRAME+WRAP\n"
                             u"GROUPBOX 5,PARENT,20,40,288,288,0,\"" + longText + u"\"\n"
                             u"LABEL 6,SCALED,0,0,5000,5000,0,\"\",GROUP\n"
                             u"CONTAINER 8\n"
                             u"CONTAINEREX 9,ALL,0,0,0,0,0\n"
                             u"IMAGE 10,PARENT,0,0,32,32,0,\"/nonexistent.png\",NOFRAME\n"
                             u"ICON 11,PARENT,0,0,32,32,0,\"\",SWITCH\n"
                             u"END";
    ASSERT_NE(Run(t.c_str()), nullptr);
    const auto c = Children(root);
    ASSERT_EQ(c.size(), 7u);
    EXPECT_EQ(std::u16string(AsView<ILabelCtl>(c[0])->LabelGetText()), u"say \"hi\"\n");
    EXPECT_EQ(std::u16string(AsView<ILabelCtl>(c[1])->LabelGetText()), longText);
    const CTRLLOC* loc = static_cast<CTRLLOC*>(c[0]->Msg(MSG_CtlGetLoc, nullptr));
    EXPECT_EQ(loc->type, int32_t(CTRLLOC_PARENT));
    EXPECT_EQ(loc->x2, -10.0f);
    const CTRLLOC* box = static_cast<CTRLLOC*>(c[1]->Msg(MSG_CtlGetLoc, nullptr));
    EXPECT_EQ(box->x2, 308.0f);
    EXPECT_EQ(box->y2, 328.0f);
    // IMAGE is made as a label, and ICON with SWITCH as an icon.
    const uint32_t kinds[] = {DBOTYPE_LABEL, DBOTYPE_LABEL, DBOTYPE_LABEL, DBOTYPE_CONTAINER, DBOTYPE_CONTAINER,
                              DBOTYPE_LABEL, DBOTYPE_ICON};
    const uint32_t ids[] = {4, 5, 6, 8, 9, 10, 11};
    for (size_t i = 0; i < c.size(); ++i) {
        EXPECT_EQ(c[i]->DbOType(), kinds[i]) << i;
        EXPECT_EQ(c[i]->DbId(), ids[i]) << i;
    }
}

TEST(TplFields, StringsWordsAndOptions)
{
    const struct Str {
        const char16_t* text;
        bool ok;
        const char16_t* want;
        const char16_t* rest;
    } strs[] = {
        {u"  \"abc\",next", true, u"abc", u"next"},
        {u"\"a\"\"b\" , x", true, u"a\"b", u", x"},
        {u"\"\\n\\r\\q\\\\\",", true, u"\n\rq\\", u""},
        {u"\"\",NONE", true, u"", u"NONE"},
        {u"\"open", false, u"", u""},
        {u"\"line\nend\"", false, u"", u""},
        {u"\"tail\\", false, u"", u""},
        {u"bare", false, u"", u""},
    };
    // TplString skips leading spaces and one comma right after the closing quote; an unknown
    // escape such as \q gives the letter itself.
    for (const Str& s : strs) {
        const char16_t* c = s.text;
        std::u16string out;
        ASSERT_EQ(TplString(&c, &out), s.ok);
        if (s.ok) {
            EXPECT_EQ(out, s.want);
            EXPECT_EQ(std::u16string(c), s.rest);
        } else {
            EXPECT_EQ(c, s.text);   // the cursor stays on failure
        }
    }
    const struct Word {
        const char16_t* text;
        const char16_t* want;   // null: no word
    } words[] = {
        {u"  LABEL2,1", u"LABEL2"}, {u"END", u"END"}, {u"\"\", NONE", u"\"\""}, {u"a(b", u"a"}, {u"\t ,x", nullptr},
        {u"", nullptr},
    };
    for (const Word& w : words) {
        const char16_t* c = w.text;
        std::u16string out;
        // A word stops at a comma, a space or a parenthesis; "\"\"" counts as a word, and leading
        // whitespace followed by a comma gives none.
        EXPECT_EQ(TplWord(&c, &out), w.want != nullptr);
        if (w.want) {
            EXPECT_EQ(out, w.want);
        }
    }
    const struct Option {
        const char16_t* word;
        const char16_t* option;
        bool want;
    } options[] = {
        {u"ENDDLG+DEFAULT", u"ENDDLG", true}, {u"ENDDLG+DEFAULT", u"DEFAULT", true}, {u"NONE", u"ENDDLG", false},
        {u"NOFRAME", u"FRAME", true},         {u"frame+wrap", u"WRAP", true},        {u"\"\"", u"ENDDLG", false},
    };
    // Options are joined with '+' and matched without regard to case; NOFRAME counts as having
    // FRAME.
    for (const Option& o : options)
        EXPECT_EQ(TplHasOption(o.word, o.option), o.want);
}
