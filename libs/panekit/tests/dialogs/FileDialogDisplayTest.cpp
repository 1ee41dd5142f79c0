// The file dialog on a real X server, driven by another X client (xdotool)
// as a user would: the real pointer opens a folder in the folder list, goes
// one folder up with the path line's icon and cancels. With
// KV_DIALOG_SHOTS naming a folder, pictures of the screen (import -window
// root) are left there at each step, to look at.

#include <gtest/gtest.h>

#include <basekit.h>
#include <panekit.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "../window/WinFixture.h"
#include "basekit/queue/IMsgQueue.h"
#include "panekit/dialogs/FileDialogs.h"

namespace {

constexpr uint32_t kPathId = 1230;
constexpr uint32_t kListId = 1240;
constexpr uint32_t kCancelId = 1299;

const char16_t kFilters[] = u"0-All Files\0*\0" u"0+Drawings\0*.kvdwg\0";

class FileAsker : public IMObject {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_DlgFileResult || id == MSG_DlgFileCancel)
            outcomes.push_back(id);
        (void)parm;
        return nullptr;
    }
    std::vector<uint32_t> outcomes;
};

// The file-type list of the layout, as a plain control: the dialog only
// needs its current item.
class TypeListDouble : public CControl {
public:
    TypeListDouble(IMObject* parent, uint32_t id, const CTRLLOC& loc) : CControl(parent, id) { m_loc = loc; }
    void* Msg(uint32_t id, void* parm) override
    {
        switch (id) {
        case MSG_TreeGetCurSel: return MsgResult(int32_t(0));
        case MSG_TreeGetItemData: return nullptr;
        }
        return CControl::Msg(id, parm);
    }
};

IMObject* MakeTypeListDouble(const char16_t** cursor, IMObject** parentTop)
{
    const char16_t* c = *cursor;
    int32_t id = 0, height = 0;
    CTRLLOC loc{};
    if (!parentTop || !*parentTop || !TplInt(&c, &id) || !TplLoc(&c, &loc) || !TplInt(&c, &height))
        return nullptr;
    *cursor = c;
    return new TypeListDouble(*parentTop, uint32_t(id), loc);
}

std::u16string U16(const std::string& s)
{
    return std::u16string(s.begin(), s.end());
}

} // namespace

class FileDialogDisplay : public WinFixture {
protected:
    // Clicks a point given in the control's client coordinates.
    bool ClickAt(IMObject* control, int32_t x, int32_t y)
    {
        RECT s{};
        control->Msg(MSG_CtlSRect, &s);
        const RECT r = *static_cast<RECT*>(control->Msg(MSG_CtlGetRect, nullptr));
        return RunXClient({"xdotool", "mousemove", std::to_string(s.left + x - r.left),
                        std::to_string(s.top + y - r.top), "click", "1"});
    }
    bool ClickOn(IMObject* control)
    {
        const RECT r = *static_cast<RECT*>(control->Msg(MSG_CtlGetRect, nullptr));
        return ClickAt(control, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    void Shot(const char* name)
    {
        if (const char* dir = std::getenv("KV_DIALOG_SHOTS"))
            RunXClient({"import", "-window", "root", std::string(dir) + "/" + name});
    }
};

TEST_F(FileDialogDisplay, TheRealPointerOpensAFolderGoesUpAndCancelsDisplay)
{
    GPObj<IMakeMgr>(hMakeMgr)->MakeMgrAddKeyword(CTLTYPE_COMBOBOX, u"COMBOBOX", MakeTypeListDouble);
    std::string tmpl = (std::filesystem::temp_directory_path() / "kvfiledisp.XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    const std::string root = tmpl;
    std::filesystem::create_directories(root + "/Drawings/old");
    for (const char* f : {"Drawings/plan.kvdwg", "Drawings/site.kvdwg", "Drawings/notes.txt", "readme.txt",
                          "logo.png"})
        std::ofstream(root + "/" + f) << "x";

    FileAsker asker;
    char16_t path[kFileDlgPathMax] = {};
    const std::u16string start = U16(root) + u"/readme.txt";
    std::char_traits<char16_t>::copy(path, start.c_str(), start.size() + 1);
    IDialog* dlg = MakeDlgFileName(&asker, kFilters, path, nullptr, FDLG_OPEN, nullptr, nullptr);
    ASSERT_NE(dlg, nullptr);
    auto* dialog = static_cast<IDbObject*>(static_cast<IMObject*>(dlg->DlgGetCtl()));
    IDbObject* list = dialog->DbFindChildId(kListId);
    IDbObject* pathLine = dialog->DbFindChildId(kPathId);
    ASSERT_NE(list, nullptr);
    ASSERT_NE(pathLine, nullptr);
    Settle();
    Shot("filedlg-start.png");

    // "Drawings" is the first folder: the first row of the list.
    const RECT area = *static_cast<RECT*>(list->Msg(MSG_CtlGetChildArea, nullptr));
    const std::u16string drawings = U16(root) + u"/Drawings/";
    auto listed = [&] { return std::u16string(static_cast<const char16_t*>(list->Msg(MSG_DirListGetPath, nullptr))); };
    ASSERT_TRUE(ClickAt(list, area.left + 30, area.top + 10)) << "xdotool is missing or failed";
    EXPECT_TRUE(RunUntil([&] { return listed() == drawings; }));
    Settle();
    Shot("filedlg-drawings.png");

    ASSERT_TRUE(ClickOn(pathLine->DbFindChildId(kPathId + 1)));
    EXPECT_TRUE(RunUntil([&] { return listed() == U16(root) + u"/"; }));
    Settle();
    Shot("filedlg-up.png");

    ASSERT_TRUE(ClickOn(dialog->DbFindChildId(kCancelId)));
    EXPECT_TRUE(RunUntil([&] { return !asker.outcomes.empty(); }));
    EXPECT_EQ(asker.outcomes, (std::vector<uint32_t>{MSG_DlgFileCancel}));
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
}
