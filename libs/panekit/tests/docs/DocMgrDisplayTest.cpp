// A document of a test type opened on a real X server: its handler asks the
// document manager for its window, which comes up at the default placement
// fitted onto the monitor. With KV_DOC_SHOTS naming a folder, a picture of
// the screen (import -window root) is left there to look at.

#include <SDL.h>

#include <fstream>
#include <string>

#include "../window/WinFixture.h"
#include "panekit/dialogs/ColorDlgs.h"
#include "panekit/dialogs/StdBoxes.h"
#include "panekit/docs/IDocMgr.h"
// Xlib's macros come last.
#include "../window/OnXServer.h"
#include <SDL_syswm.h>

namespace {

// A document of the test type, shown in the window the manager makes.
class ShownDoc : public CDbObject {
public:
    explicit ShownDoc(const char16_t* path) : CDbObject(pgp[hDocList], 0), m_name(path) {}
    void* Msg(uint32_t id, void* parm) override
    {
        switch (id) {
        case MSG_DbOType: return MsgParm(kDocKind);
        case MSG_DocIsDoc: return MsgParm(1);
        case MSG_DocGetName: return const_cast<char16_t*>(m_name.c_str());
        case MSG_DocRelease: Release(); return nullptr;
        }
        return CDbObject::Msg(id, parm);
    }
    static constexpr uint32_t kDocKind = 0x40001;

private:
    std::u16string m_name;
};

// Makes the test type's documents, each in a document window of its own.
class WindowedHandler : public IMObject {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        if (id != MSG_DMgrTypeNew)
            return nullptr;
        const auto* req = static_cast<const MSGS_DMgrTypeNew*>(parm);
        doc = new ShownDoc(req->path);
        MSGS_DMgrMakeDocWindow w{req->placement, doc};
        window = static_cast<IWindow*>(pgp[hDocMgr]->Msg(MSG_DMgrMakeDocWindow, &w));
        return static_cast<IMObject*>(doc);
    }
    ShownDoc* doc = nullptr;
    IWindow* window = nullptr;
};

} // namespace

class DocMgrDisplay : public OnXServer<WinFixture> {};

TEST_F(DocMgrDisplay, ADocumentOpensInAWindowOnTheMonitorOnDisplay)
{
    WindowedHandler handler;
    MSGS_DMgrRegisterDocType t{&handler, u".kvtest", u"tests", u"Korvane", u"Test documents (.kvtest)", DTF_NEWOK};
    IMObject* docs = pgp[hDocMgr];
    docs->Msg(MSG_DMgrRegisterDocType, &t);
    MSGS_DMgrLoadDoc load{u"%UserAppData/shown.kvtest", nullptr, 0};
    ASSERT_EQ(docs->Msg(MSG_DMgrLoadDoc, &load), handler.doc);
    ASSERT_NE(handler.window, nullptr);
    EXPECT_EQ(handler.window->Msg(MSG_CtlGetDoc, nullptr), handler.doc);

    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    auto* sdlWin = static_cast<SDL_Window*>(handler.window->WinGetHwnd());
    ASSERT_TRUE(sdlWin && SDL_GetWindowWMInfo(sdlWin, &info));
    ASSERT_TRUE(RunUntil([&] {
        XWindowAttributes a{};
        return XGetWindowAttributes(x, info.info.x11.window, &a) && a.map_state == IsViewable;
    }));
    Settle();

    // The default placement, 1,060 x 844 around the mouse, lies on the
    // screen as the server has it.
    XWindowAttributes a{};
    ASSERT_TRUE(XGetWindowAttributes(x, info.info.x11.window, &a));
    int sx = 0;
    int sy = 0;
    ::Window child{};
    XTranslateCoordinates(x, info.info.x11.window, DefaultRootWindow(x), 0, 0, &sx, &sy, &child);
    EXPECT_EQ(a.width, 1060);
    EXPECT_EQ(a.height, 844);
    EXPECT_GE(sx, 0);
    EXPECT_GE(sy, 0);
    EXPECT_LE(sx + a.width, DisplayWidth(x, DefaultScreen(x)));
    EXPECT_LE(sy + a.height, DisplayHeight(x, DefaultScreen(x)));

    if (const char* dir = std::getenv("KV_DOC_SHOTS"))
        RunXClient({"import", "-window", "root", std::string(dir) + "/docwindow.png"});
    Hold();
}

// An empty file asked to be opened comes up as an alert on the screen that
// names it; the type's reader is never asked, and no window of its own opens.
TEST_F(DocMgrDisplay, AnEmptyFileAskedToBeOpenedShowsAnAlertNamingItOnDisplay)
{
    WindowedHandler handler;
    MSGS_DMgrRegisterDocType t{&handler, u".kvtest", u"tests", u"Korvane", u"Test documents (.kvtest)", DTF_NEWOK};
    IMObject* docs = pgp[hDocMgr];
    docs->Msg(MSG_DMgrRegisterDocType, &t);
    const char* home = std::getenv("HOME");
    ASSERT_NE(home, nullptr);
    const std::string file = std::string(home) + "/empty.kvtest";
    std::ofstream(file).close();
    const std::u16string path(file.begin(), file.end());
    MSGS_DMgrLoadDoc load{path.c_str(), nullptr, 1};
    EXPECT_EQ(docs->Msg(MSG_DMgrLoadDoc, &load), nullptr);
    EXPECT_EQ(handler.doc, nullptr);

    auto* alert = static_cast<IDialog*>(pgp[hCurAlert]);
    ASSERT_NE(alert, nullptr);
    IWindow* win = alert->DlgGetCtl()->CtlWindow();
    ASSERT_NE(win, nullptr);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    auto* sdlWin = static_cast<SDL_Window*>(win->WinGetHwnd());
    ASSERT_TRUE(sdlWin && SDL_GetWindowWMInfo(sdlWin, &info));
    ASSERT_TRUE(RunUntil([&] {
        XWindowAttributes a{};
        return XGetWindowAttributes(x, info.info.x11.window, &a) && a.map_state == IsViewable;
    }));
    Settle();
    EXPECT_EQ(std::u16string(GPObj<IRscMgr>(hRscMgr)->RscText(kRscStdBlock2)), u"The file is empty:\n" + path);
    if (const char* dir = std::getenv("KV_DOC_SHOTS"))
        RunXClient({"import", "-window", "root", std::string(dir) + "/emptyfile.png"});
    Hold();
    alert->DlgGetCtl()->Msg(MSG_DlgEnd, nullptr);
}

// A name asked to be opened that names no file makes a new document, whose
// window says on the screen that it is new.
TEST_F(DocMgrDisplay, ANameThatNamesNoFileOpensAWindowSayingItIsNewOnDisplay)
{
    WindowedHandler handler;
    MSGS_DMgrRegisterDocType t{&handler, u".kvtest", u"tests", u"Korvane", u"Test documents (.kvtest)", DTF_NEWOK};
    IMObject* docs = pgp[hDocMgr];
    docs->Msg(MSG_DMgrRegisterDocType, &t);
    const char* home = std::getenv("HOME");
    ASSERT_NE(home, nullptr);
    const std::string file = std::string(home) + "/mistyped.kvtest";
    const std::u16string path(file.begin(), file.end());
    MSGS_DMgrLoadDoc load{path.c_str(), nullptr, 1};
    ASSERT_EQ(docs->Msg(MSG_DMgrLoadDoc, &load), handler.doc);
    ASSERT_NE(handler.window, nullptr);
    EXPECT_EQ(pgp[hCurAlert], nullptr);

    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    auto* sdlWin = static_cast<SDL_Window*>(handler.window->WinGetHwnd());
    ASSERT_TRUE(sdlWin && SDL_GetWindowWMInfo(sdlWin, &info));
    ASSERT_TRUE(RunUntil([&] {
        XWindowAttributes a{};
        return XGetWindowAttributes(x, info.info.x11.window, &a) && a.map_state == IsViewable;
    }));
    Settle();
    // The title as the X server has it, for the desktop to show.
    char* name = nullptr;
    ASSERT_TRUE(XFetchName(x, info.info.x11.window, &name) && name);
    EXPECT_EQ(std::string(name), file + " (new drawing)");
    XFree(name);
    Hold();
}
