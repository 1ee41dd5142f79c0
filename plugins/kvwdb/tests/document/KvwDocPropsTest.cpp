// The drawing document's properties: the pages of its "Styles & Settings"
// sheet in order for each product, the property keywords against other
// script text, and the document's own metadata fields.
#include <gtest/gtest.h>

#include <string>

#include "../support/KvwDocFixture.h"
#include "document/KvwDocPages.h"

namespace {

// The pages the fake makers were asked for, in order.
std::vector<std::string>& MadePages()
{
    // A function-local static gives every instantiation of FakePage one shared list. It outlives
    // each test, so callers must clear it before each run.
    static std::vector<std::string> made;
    return made;
}

// The page name is a template argument, so each name yields a distinct plain function that fits a
// KvwPageMaker slot yet records which slot was called. It returns null, so no page is built.
template <const char* kName>
IPSPage* FakePage(IDocFile*, IPSheetCtl*)
{
    MadePages().push_back(kName);
    return nullptr;
}

// These arrays have static storage and external-free constexpr linkage, which lets their addresses
// serve as non-type template arguments for FakePage.
constexpr char kColors[] = "colors", kTools[] = "tools", kLayers[] = "layers", kGrids[] = "grids",
               kSheets[] = "sheets", kFills[] = "fill styles", kLines[] = "line styles", kFonts[] = "fonts",
               kArrows[] = "arrow styles", kSession[] = "session", kUi[] = "ui style", kMail[] = "e-mail",
               kInstall[] = "installation", kView[] = "view";

// Each recording maker goes into the slot at its position in KvwDocPageMakers. A page asked in the
// wrong order therefore shows up as a wrong name in the recorded list.
const KvwDocPageMakers kFakes{FakePage<kColors>, FakePage<kTools>, FakePage<kLayers>, FakePage<kGrids>,
    FakePage<kSheets>, FakePage<kFills>, FakePage<kLines>, FakePage<kFonts>, FakePage<kArrows>, FakePage<kSession>,
    FakePage<kUi>, FakePage<kMail>, FakePage<kInstall>, FakePage<kView>};

// With the sibling flag set, the eighth page is asked of the grids maker instead of the fonts
// maker, so "grids" appears twice. Every other page keeps its place in the same fourteen-step
// order.
TEST(KvwDocPages, FourteenPagesInOrderAndTheSiblingShowsASecondGridsPageForTheFonts)
{
    struct Case {
        bool sibling;
        std::vector<std::string> pages;
    } const cases[] = {
        {false, {"colors", "tools", "layers", "grids", "sheets", "fill styles", "line styles", "fonts",
                    "arrow styles", "session", "ui style", "e-mail", "installation", "view"}},
        {true, {"colors", "tools", "layers", "grids", "sheets", "fill styles", "line styles", "grids",
                   "arrow styles", "session", "ui style", "e-mail", "installation", "view"}},
    };
    for (const Case& c : cases) {
        // The shared list still holds the previous case's pages unless it is emptied here.
        MadePages().clear();
        // The null file and sheet control are never touched, because the recording makers ignore
        // both arguments.
        KvwAddDocPages(kFakes, nullptr, nullptr, c.sibling);
        // Streaming the flag labels a failure with the case that produced it.
        EXPECT_EQ(MadePages(), c.pages) << c.sibling;
    }
}

TEST(KvwDocPages, EveryPageOfThisProgramHasAMaker)
{
    // This is the table the plug-in really uses, so it checks that each of the fourteen slots is
    // filled.
    const KvwDocPageMakers& m = KvwDocPages();
    const KvwPageMaker all[] = {m.colors, m.tools, m.layers, m.grids, m.sheets, m.fillStyles, m.lineStyles, m.fonts,
        m.arrowStyles, m.session, m.uiStyle, m.mailAccounts, m.installation, m.view};
    for (KvwPageMaker make : all)
        EXPECT_NE(make, nullptr);
}

// The fixture installs a recorder as the script manager, so text the document forwards can be
// counted and compared.
class KvwDocProps : public KvwDocFixture {
protected:
    void SetUp() override
    {
        KvwDocFixture::SetUp();
        // Set after the base SetUp, because the base builds the pointer table and the document
        // first.
        pgp[hScriptMgr] = &scripts;
    }
    void TearDown() override
    {
        // Cleared before the base TearDown, so the slot does not keep pointing at the member
        // recorder while the document is destroyed.
        pgp[hScriptMgr] = nullptr;
        KvwDocFixture::TearDown();
    }
    KvwRecorder scripts;
};

// Going by the cases, a keyword matches without regard to case only as the whole text. Trailing
// text such as " " or "X" makes it ordinary script text. Empty text, null and text starting with a
// carriage return reach neither a keyword nor the script manager.
TEST_F(KvwDocProps, KeywordsAreTheDocumentsOwnAndOtherTextGoesToTheScriptManager)
{
    struct Case {
        const char16_t* text;
        bool toScripts;
    } const cases[] = {
        {u"LINE", true},
        {u"docprop;", false},
        {u"docprop; ", true},
        {u"DOCPROP;X", true},
        {u"instprop;", false},
        {u"SessionProp;", false},
        {u"VIEWPROP;", false},
        {u"", false},
        {u"\rLINE", false},
        {nullptr, false},
    };
    // No installation or session manager and no view: the keywords open nothing.
    pgp[hInstallInfoMgr] = nullptr;
    // With these slots null, a matched keyword finds no manager or view to open, so only the
    // routing is observed.
    pgp[hSessionMgr] = nullptr;
    pgp[hCmdEngine152] = nullptr;
    for (const Case& c : cases) {
        // Each UTF-16 unit is narrowed to one char; this is enough for the ASCII cases in the
        // trace.
        SCOPED_TRACE(c.text ? std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)) : "null");
        scripts.got.clear();
        // Every case, forwarded or not, is answered with 1. The const_cast is needed only because
        // message parameters are untyped non-const pointers.
        EXPECT_EQ(MsgU32(doc->Msg(MSG_ScriptRunText, const_cast<char16_t*>(c.text))), 1u);
        EXPECT_EQ(scripts.Count(MSG_ScriptRunText), c.toScripts ? 1 : 0);
        if (c.toScripts) {
            // The text the script manager received must be the text that was given.
            EXPECT_EQ(scripts.Last(MSG_ScriptRunText), c.text);
        }
    }
}

TEST_F(KvwDocProps, TheMetadataIsTheNameAndTheViewCountBothReadOnly)
{
    // Setting a known name first gives the DocName item a value to compare with.
    doc->Msg(MSG_DocSetName, const_cast<char16_t*>(u"plan.kvw"));
    struct Item {
        std::u16string key;
        uint32_t type;
        uint32_t flags;
        void* data;
    };
    std::vector<Item> items;
    KvwRecorder metadata;
    // The hook copies each item as it arrives and returns false, leaving the message to the
    // recorder's own handling.
    metadata.hook = [&items](uint32_t id, void* parm, void**) {
        if (id == MSG_MDMDataItem) {
            auto* m = static_cast<MSGS_MDMDataItem*>(parm);
            items.push_back({m->key, m->type, m->flags, m->data});
        }
        return false;
    };
    MSGS_MDMEnumObjData e{};
    e.metadata = &metadata;
    // The enumeration itself answers null; its results arrive only through the MSG_MDMDataItem
    // messages.
    EXPECT_EQ(doc->Msg(MSG_MDMEnumObjData, &e), nullptr);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].key, u"DocName");
    EXPECT_EQ(items[0].type, uint32_t(MDT_STR));
    EXPECT_EQ(items[0].flags, uint32_t(MDF_READONLY));
    // The string item's data points to an IStr pointer, hence the double dereference. Its text
    // must match what MSG_DocGetName reports now.
    EXPECT_EQ(std::u16string((*static_cast<IStr**>(items[0].data))->StrText()),
        std::u16string(static_cast<char16_t*>(doc->Msg(MSG_DocGetName, nullptr))));
    EXPECT_EQ(items[1].key, u"NrOpenViews");
    EXPECT_EQ(items[1].type, uint32_t(MDT_UINT32));
    EXPECT_EQ(items[1].flags, uint32_t(MDF_READONLY));
    // The count item's data points straight at a 32-bit value.
    EXPECT_EQ(*static_cast<uint32_t*>(items[1].data), MsgU32(doc->Msg(MSG_DocGetViewCount, nullptr)));
}

} // namespace
