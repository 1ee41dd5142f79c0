// The pages without content in the document properties dialog's sheet:
// each lists its title, takes the sheet's colour 4 and builds nothing,
// however often it is shown.

#include "PropPagesFixture.h"

TEST_F(PropPagesFixture, EmptyPagesListTheirTitlesAndBuildNothing)
{
    const struct Case {
        IPSPage* (*make)(IDocFile*, IPSheetCtl*);
        const char16_t* title;
    } cases[] = {
        {&MakeDStylesPSPage, u"Dimension styles"},
        {&MakeToolsPSPage, u"Window tools"},
        {&MakeTStylesPSPage, u"Text styles"},
    };
    sheet->Msg(MSG_CtlSetColor4, MsgParm(0xFF405060u));
    std::vector<std::u16string> titles;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.title, c.title + std::char_traits<char16_t>::length(c.title)));
        IPSPage* page = c.make(doc, sheet);
        ASSERT_NE(page, nullptr);
        titles.push_back(c.title);
        EXPECT_EQ(Titles(), titles);
        EXPECT_EQ(MsgU32(page->Msg(MSG_DbOType, nullptr)), DBOTYPE_PSPAGE);
        EXPECT_EQ(std::u16string(page->PSPageGetTitle()->title), c.title);
        EXPECT_EQ(page->PSPageGetTitle()->page, page);
        EXPECT_EQ(MsgU32(page->Msg(MSG_CtlGetColor4, nullptr)), 0xFF405060u);
        const size_t asked = doc->got.size();
        for (int shown = 0; shown < 2; ++shown) {
            EXPECT_TRUE(sheet->PSSelectPage(page->PSPageGetTitle()));
            auto* tree = dynamic_cast<IDbObject*>(static_cast<IMObject*>(page));
            ASSERT_NE(tree, nullptr);
            ObjRef<IDbEnumObj> children(tree->DbGetEnum());
            EXPECT_EQ(children ? children->DbEnumNext() : nullptr, nullptr);
        }
        EXPECT_EQ(doc->got.size(), asked);   // the document is not asked anything
    }
    EXPECT_EQ(MakeTStylesPSPage(doc, nullptr), nullptr);
}
