// A data grid on a real X server, clicked and typed into by another X
// client (xdotool) as a user would: the real pointer opens a cell, the typed
// keys land in it and show in the window's picture, Return ends the edit
// with its notice. With KV_DIALOG_SHOTS naming a folder, pictures of the
// screen (import -window root) are left there before and after typing.

#include <gtest/gtest.h>

#include <basekit.h>
#include <panekit.h>

#include <chrono>
#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "../window/WinFixture.h"
#include "basekit/queue/IMsgQueue.h"

namespace {

// Counts the changes the grid reports.
class ChangeCounter : public IMObject {
public:
    void* Msg(uint32_t id, void*) override
    {
        if (id == MSG_GridCellChanged)
            ++changes;
        return nullptr;
    }
    int changes = 0;
};

} // namespace

class DataGridDisplay : public WinFixture {
protected:
    void Shot(const char* name)
    {
        if (const char* dir = std::getenv("KV_DIALOG_SHOTS"))
            RunXClient({"import", "-window", "root", std::string(dir) + "/" + name});
    }
};

TEST_F(DataGridDisplay, TheRealPointerOpensACellAndTypedKeysLandInIt)
{
    auto* maker = GPObj<IMakeMgr>(hMakeMgr);
    ASSERT_NE(maker, nullptr);
    IMObject* made = maker->MakeMgrRunScript(m_win, u"DATAGRID 721,PARENT,20,20,340,200,0\nEND\n");
    ASSERT_NE(made, nullptr);
    auto* grid = AsView<IDataGridCtl>(made);
    ChangeCounter counter;
    grid->CtlSetNotify(&counter);
    const char16_t* names[] = {u"Name", u"Length", u"Colour"};
    grid->GridInsertCols(0, 3);
    grid->GridInsertRows(0, 12);
    for (uint32_t c = 0; c < 3; ++c) {
        grid->GridSetCellText(0, c, names[c]);
        grid->GridSetShaded(0, c, true);
        grid->GridSetReadOnly(0, c, true);
    }
    for (uint32_t r = 1; r < 12; ++r) {
        grid->GridSetCellText(r, 0, (u"Field " + std::u16string(1, char16_t(u'A' + r - 1))).c_str());
        grid->GridSetReadOnly(r, 0, true);
        grid->GridSetCellInt(r, 1, int32_t(r * 10));
        grid->GridSetCellHex(r, 2, 0xFF0000FFu + r * 0x1000u);
        grid->GridSetCellFlag(MSG_GridSetCellBit1000, r, 2, true);
    }
    grid->GridSetRowLevel(3, 1);
    grid->GridSetRowLevel(4, 1);
    grid->GridSetRowExpanded(2, true);
    grid->GridSetFrozenHeader(true);
    m_win->Msg(MSG_WinLayout, nullptr);
    grid->Msg(MSG_CtlChanged, MsgParmBool(true));
    Settle();
    Shot("grid-before.png");
    ObjRef<IImage> before(MakeImage(WinImage()));

    // The real pointer presses row 1's value; End and two digits follow.
    RECT s{};
    grid->Msg(MSG_CtlSRect, &s);
    const int32_t rowHeight = MsgI32(pgp[hUIStyleMgr]->Msg(MSG_UIStyleTextHeight, nullptr)) + 4;
    const int32_t x = s.left + 120, y = s.top + rowHeight + rowHeight / 2;
    ASSERT_TRUE(RunXClient({"xdotool", "mousemove", std::to_string(x), std::to_string(y), "click", "1"}))
        << "xdotool is missing or failed: scripts/deps.sh installs it";
    Settle();
    ASSERT_TRUE(RunXClient({"xdotool", "key", "End", "type", "42"}));
    EXPECT_TRUE(RunUntil([&] { return std::u16string(grid->GridGetCellText(1, 1)) == u"1042"; }));
    Settle();
    Shot("grid-typed.png");
    const RECT area = *grid->CtlGetRect();
    EXPECT_GT(ChangedPixels(before.Get(), WinImage(), area), 0);

    ASSERT_TRUE(RunXClient({"xdotool", "key", "Return"}));
    EXPECT_TRUE(RunUntil([&] { return counter.changes == 1; }));
    Settle();
    Shot("grid-done.png");
    grid->CtlSetNotify(nullptr);
}
