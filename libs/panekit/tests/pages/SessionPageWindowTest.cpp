// The Session Data page in a window of the framework, with the real window
// manager and session: a click on a choice opens the selection popup of its
// texts with the current one named, and the row the user releases the
// button on is stored.

#include "PagesWindowFixture.h"

TEST_F(SessionPageWindow, AClickOnAChoiceOpensItsTextsAndTheReleasedRowIsStored)
{
    auto* session = static_cast<SESSIONDATA*>(pgp[hSessionMgr]->Msg(MSG_SessGetData, nullptr));
    const struct Case {
        const char16_t* tag;
        int32_t rows;
        int32_t released;   // row of the popup, from 0
        int32_t SESSIONDATA::*field;
        int32_t want;
        const char16_t* shown;
    } cases[] = {
        {u"Right_Btn", 3, 2, &SESSIONDATA::rbType, 2, u"Standard Menu"},
        {u"Week_Starts", 2, 1, &SESSIONDATA::weekStarts, 1, u"Monday"},
    };
    for (const Case& c : cases) {
        const uint32_t row = RowOf(c.tag);
        ASSERT_NE(row, 0u);
        grid->GridSetCurCell(row, 1, false);
        IControl* popup = OpenPopup();
        ASSERT_NE(popup, nullptr) << "no popup for a choice";
        EXPECT_NE(session->*c.field, c.want) << "nothing changes before a choice";
        ReleaseOnRow(popup, c.rows, c.released);
        EXPECT_EQ(session->*c.field, c.want);
        EXPECT_EQ(std::u16string(grid->GridGetCellText(row, 1)), c.shown);
        RunUntil([&] { return OpenPopup() == nullptr; });
    }
}
