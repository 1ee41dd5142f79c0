// The tools manager: finding and sizing toolbar definitions in the current
// and the user-interface document, opening, moving and forgetting tool
// windows, closing the open alert, and running tool files from the first
// folder that has a trusted one.

#include <KvCoreFixture.h>
#include <drawkit.h>

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "../support/MsgRecorder.h"

namespace {

namespace fs = std::filesystem;

// A drawing object with toolbar attributes by name; it draws its box.
class ToolbarObject : public IMObject {
public:
    // dx and dy are the end of the one line MSG_EntDraw draws from the origin, so they set the
    // object's whole drawn extent; the sizing cases below choose the window's aspect through them.
    ToolbarObject(double dx, double dy) : dx(dx), dy(dy) {}
    void* Msg(uint32_t id, void* parm) override
    {
        switch (id) {
        // Looks an attribute up by its exact name; an unknown name answers null.
        case MSG_DbFindToolbar: {
            auto it = attributes.find(static_cast<const char16_t*>(parm));
            return it == attributes.end() ? nullptr : it->second;
        }
        // The line is drawn into whatever engine the sender passes, which is how the manager can
        // measure the object.
        case MSG_EntDraw: {
            auto* gp = static_cast<IGeoProc*>(parm);
            gp->GPLine2(0, 0, dx, dy);
            return nullptr;
        }
        }
        return nullptr;
    }
    double dx, dy;
    std::map<std::u16string, IMObject*> attributes;
};

// The metadata manager: window sizes by attribute.
class MetadataDouble : public IMObject {
public:
    // Answers only MSG_MDMObjGetData, and only for attribute objects in sizes; for any other
    // object it returns null and leaves the value untouched.
    void* Msg(uint32_t id, void* parm) override
    {
        if (id != MSG_MDMObjGetData)
            return nullptr;
        auto* m = static_cast<MSGS_MDMObjData*>(parm);
        auto it = sizes.find(m->object);
        if (it == sizes.end())
            return nullptr;
        *static_cast<uint32_t*>(m->value) = std::u16string(m->key) == u"window_width" ? it->second.first
                                                                                       : it->second.second;
        return IM_RTN_TRUE;
    }
    // Width and height in pixels, keyed by the attribute object Define made.
    std::map<IMObject*, std::pair<uint32_t, uint32_t>> sizes;
};

// A document: the toolbars it finds, the tag it has, the windows it makes.
class DocDouble : public MsgRecorder {
public:
    DocDouble()
    {
        // The hook takes these three messages before the answers table; every other message falls
        // through to it.
        hook = [this](uint32_t id, void* parm, void** r) {
            switch (id) {
            // An unknown name is still taken, answering null, so the table is never consulted for
            // it.
            case MSG_DocFindToolbar: {
                auto it = toolbars.find(static_cast<const char16_t*>(parm));
                *r = it == toolbars.end() ? nullptr : it->second;
                return true;
            }
            // A non-null tag answer is what the tests read back as a suppressed definition.
            case MSG_DocFindTag: *r = noToolbars ? this : nullptr; return true;
            case MSG_DocNewView: {
                auto* m = static_cast<MSGS_DocNewView*>(parm);
                // Every request is kept, even one that makes no window, so tests count attempts by
                // made.
                made.push_back(*m);
                if (!window)
                    return true;
                *m->view = &view;
                *r = window;
                return true;
            }
            }
            return false;
        };
    }
    std::map<std::u16string, IMObject*> toolbars;
    bool noToolbars = false;
    // The window MSG_DocNewView answers; null makes the document refuse.
    IMObject* window = nullptr;
    // Receives what the manager forwards to the document's view, such as cursor erasure.
    MsgRecorder view;
    std::vector<MSGS_DocNewView> made;
};

class ToolsMgr : public KvCoreFixture {
protected:
    void SetUp() override
    {
        KvCoreFixture::SetUp();
        // The manager lives in pgp[hToolsMgr], which Tools() reads; the slots it uses point at
        // this fixture's members.
        pgp[hGCurve] = MakeGCurve();
        ASSERT_NE(MakeToolsMgr(), nullptr);
        pgp[hMetadata] = &metadata;
        pgp[hCurDoc] = &doc;
        pgp[hWinMgr] = &winMgr;
        pgp[hMakeMgr] = &makeMgr;
        winMgr.answers[MSG_WinMgrGetMousePkt] = &mouse;
        // Screen position the reopen test expects the moved window near: 500, 300 becomes 480,
        // 280.
        mouse.sx = 500;
        mouse.sy = 300;
        doc.window = &window;
    }
    void TearDown() override
    {
        // Releasing the manager is expected to empty its own slot, which the next line checks.
        pgp[hToolsMgr]->Release();
        EXPECT_EQ(pgp[hToolsMgr], nullptr);
        // These slots point at members that die with the fixture, so they are emptied before the
        // base tears down.
        for (size_t s : {hMetadata, hCurDoc, hUIDoc, hWinMgr, hMakeMgr, hCurAlert})
            pgp[s] = nullptr;
        pgp[hGCurve]->Release();
        pgp[hGCurve] = nullptr;
        KvCoreFixture::TearDown();
    }
    IMObject* Tools() { return pgp[hToolsMgr]; }
    // A definition named name of w x h pixels on an object dx by dy in doc.
    ToolbarObject* Define(DocDouble& in, const char16_t* name, uint32_t w, uint32_t h, double dx, double dy)
    {
        // Each call adds a new object and attribute; a repeated name replaces only the map entry,
        // and the earlier objects stay alive in these vectors.
        auto& obj = objects.emplace_back(std::make_unique<ToolbarObject>(dx, dy));
        auto& atr = attributes.emplace_back(std::make_unique<MsgRecorder>());
        obj->attributes[name] = atr.get();
        metadata.sizes[atr.get()] = {w, h};
        in.toolbars[name] = obj.get();
        return obj.get();
    }
    bool Find(const char16_t* name, TOOLBARDEF* out)
    {
        MSGS_ToolsFindDef m{name, out};
        // On success the manager has filled out.
        return MsgBool(Tools()->Msg(MSG_ToolsFindDef, &m));
    }
    // The name is only read; the cast fits the void* parameter.
    IMObject* Open(const char16_t* name) { return static_cast<IMObject*>(Tools()->Msg(MSG_ToolsOpen, const_cast<char16_t*>(name))); }

    MetadataDouble metadata;
    DocDouble doc, uiDoc;
    WinMgrRecorder winMgr;
    MsgRecorder makeMgr, window;
    MOUSEPKT mouse{};
    std::vector<std::unique_ptr<ToolbarObject>> objects;
    std::vector<std::unique_ptr<MsgRecorder>> attributes;
};

// The window is widened or heightened to the object's aspect, never shrunk.
TEST_F(ToolsMgr, DefinitionsAreSizedToTheirObjectsAspect)
{
    struct Case {
        const char* what;
        uint32_t w, h;
        double dx, dy;
        int32_t outW, outH;
        // Expected heightBelowWidth of the definition.
        uint8_t horizontal;
    };
    const Case cases[] = {
        {"wide object widens", 300, 40, 100, 10, 400, 40, 1},
        {"tall object heightens", 50, 50, 10, 100, 50, 500, 0},
        {"a flat object keeps the size", 120, 30, 100, 0, 120, 30, 1},
        {"a product past 32 bits stays a window's size", 4000000000u, 4000000000u, 1e9, 1, 16384, 16384, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case redefines "bar", so the lookup sees that case's newest object.
        Define(doc, u"bar", c.w, c.h, c.dx, c.dy);
        TOOLBARDEF def{};
        ASSERT_TRUE(Find(u"bar", &def));
        // Wide: 300 x 40 with a 100:10 object becomes 40 * 10 = 400 wide; tall: 50 x 50 with
        // 10:100 becomes 50 * 10 = 500 high.
        EXPECT_EQ(def.winWidth, c.outW);
        EXPECT_EQ(def.winHeight, c.outH);
        EXPECT_EQ(def.heightBelowWidth, c.horizontal);
        EXPECT_EQ(def.inCurrentDoc, 1);
        EXPECT_EQ(def.reserved, 0u);
    }
}

TEST_F(ToolsMgr, TheCurrentDocumentIsAskedBeforeTheUserInterfaceDocument)
{
    TOOLBARDEF def{};
    EXPECT_FALSE(Find(u"main", &def));
    ToolbarObject* ui = Define(uiDoc, u"main", 10, 10, 1, 1);
    // The definition exists but hUIDoc is still empty, so nothing is found.
    EXPECT_FALSE(Find(u"main", &def)) << "no user-interface document in its slot";
    pgp[hUIDoc] = &uiDoc;
    ASSERT_TRUE(Find(u"main", &def));
    EXPECT_EQ(def.def, ui);
    EXPECT_EQ(def.inCurrentDoc, 0);
    ToolbarObject* own = Define(doc, u"main", 10, 10, 1, 1);
    ASSERT_TRUE(Find(u"main", &def));
    EXPECT_EQ(def.def, own);
    EXPECT_EQ(def.inCurrentDoc, 1);
    EXPECT_EQ(def.suppressed, 0);
    // The document now has its tag, so the same definition is found but marked suppressed.
    doc.noToolbars = true;
    ASSERT_TRUE(Find(u"main", &def));
    EXPECT_EQ(def.suppressed, 1);
    pgp[hCurDoc] = nullptr;
    EXPECT_FALSE(Find(u"main", &def)) << "no current document";
}

TEST_F(ToolsMgr, ReopeningAToolbarByAnyCaseMovesItsWindowToTheMouse)
{
    ToolbarObject* obj = Define(doc, u"main", 300, 40, 100, 10);
    // The first open makes a window sized like the sizing case: 300 x 40 widened to 400 x 40.
    EXPECT_EQ(Open(u"main"), &window);
    ASSERT_EQ(doc.made.size(), 1u);
    EXPECT_EQ(doc.made[0].object, obj);
    EXPECT_EQ(doc.made[0].width, 400);
    EXPECT_EQ(doc.made[0].height, 40);
    // The place is read while the move is asked: it lives on the asker's stack.
    int32_t to[2] = {-1, -1};
    // The hook copies the point during the call because it lives on the manager's stack.
    window.hook = [&to](uint32_t id, void* parm, void**) {
        if (id == MSG_WinMove && parm)
            std::memcpy(to, parm, sizeof to);
        return false;
    };
    // Another case of the same name finds the recorded window: no new view, only a move.
    EXPECT_EQ(Open(u"MAIN"), &window);
    window.hook = nullptr;
    EXPECT_EQ(doc.made.size(), 1u);
    EXPECT_EQ(to[0], 480);
    EXPECT_EQ(to[1], 280);

    // The view the document wrote back hears cursor erasure as 0 or 1.
    Tools()->Msg(MSG_DocEraseCursor, MsgParm(7u));
    EXPECT_EQ(doc.view.LastParm(MSG_DocEraseCursor), MsgParm(1u));

    // Removing by the window forgets nothing; by the object, the record.
    Tools()->Msg(MSG_ToolsRemove, &window);
    Open(u"main");
    EXPECT_EQ(doc.made.size(), 1u);
    Tools()->Msg(MSG_ToolsRemove, obj);
    Open(u"main");
    EXPECT_EQ(doc.made.size(), 2u);
}

TEST_F(ToolsMgr, NothingIsRecordedWhenTheDocumentMakesNoWindow)
{
    Define(doc, u"main", 30, 30, 1, 1);
    // With no window nothing is recorded, so each open of the same name asks the document again.
    doc.window = nullptr;
    EXPECT_EQ(Open(u"main"), nullptr);
    EXPECT_EQ(Open(u"main"), nullptr);
    EXPECT_EQ(doc.made.size(), 2u);
    // An undefined name never reaches the document.
    EXPECT_EQ(Open(u"other"), nullptr);
    EXPECT_EQ(doc.made.size(), 2u);
}

TEST_F(ToolsMgr, TheOpenAlertIsClosedAsAWindowOrByEsc)
{
    // With no alert in hCurAlert the message answers null and does nothing.
    EXPECT_EQ(Tools()->Msg(MSG_ToolsClosePopup, nullptr), nullptr);
    MsgRecorder alert;
    pgp[hCurAlert] = &alert;
    alert.answers[MSG_DbOType] = MsgParm(0x30001u);
    // The answered object type picks the way of closing: this one gets MSG_WinClose.
    Tools()->Msg(MSG_ToolsClosePopup, nullptr);
    EXPECT_EQ(alert.Count(MSG_WinClose), 1);
    alert.answers[MSG_DbOType] = MsgParm(0x20001u);
    Tools()->Msg(MSG_ToolsClosePopup, nullptr);
    // The other type is sent key 27, Esc, instead.
    EXPECT_EQ(alert.LastParm(MSG_CtlKey), MsgParm(27u));
    EXPECT_EQ(Tools()->Msg(MSG_ToolsUIDocChanged, const_cast<char16_t*>(u"ui.kvdwg")), nullptr);
}

// Tool files come from the user's config folder, then the data folder, then
// the resources; a file others may write is passed over.
class ToolFiles : public ToolsMgr {
protected:
    void SetUp() override
    {
        // The environment is pointed into a private folder before the base SetUp and SysInitPaths,
        // so the named paths resolve there.
        m_root = fs::temp_directory_path() / ("kvtools." + std::to_string(::getpid()));
        fs::create_directories(m_root / "config");
        fs::create_directories(m_root / "data");
        // Owner-only permissions keep the root itself from counting as writable by others.
        fs::permissions(m_root, fs::perms::owner_all);
        for (const char* v : {"XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
            const char* was = std::getenv(v);
            // An unset variable is saved as empty and unset again in TearDown.
            m_saved.emplace_back(v, was ? was : "");
        }
        setenv("XDG_CONFIG_HOME", (m_root / "config").c_str(), 1);
        setenv("XDG_DATA_HOME", (m_root / "data").c_str(), 1);
        ToolsMgr::SetUp();
        System()->SysInitPaths();
        Listen();
    }
    void TearDown() override
    {
        // The manager goes before the environment is restored and the folder removed.
        ToolsMgr::TearDown();
        for (const auto& [name, value] : m_saved) {
            if (value.empty())
                unsetenv(name.c_str());
            else
                setenv(name.c_str(), value.c_str(), 1);
        }
        fs::remove_all(m_root);
    }
    // The folder a named path stands for, made.
    fs::path Folder(const char16_t* spec)
    {
        // Expands a named path through the services, then creates that folder so files can be
        // written into it.
        char16_t out[kSvcMaxPath] = {};
        MSGS_SvcExpandPath m{out, spec};
        Services()->Msg(MSG_SvcExpandPath, &m);
        fs::path p{std::u16string(out)};
        fs::create_directories(p);
        return p;
    }
    void Write(const fs::path& file, const char* text, mode_t mode = 0644)
    {
        // The mode is set after writing, so it does not depend on the process umask.
        std::ofstream(file) << text;
        ::chmod(file.c_str(), mode);
    }
    bool Load(const char16_t* name)
    {
        // The fixture's window is passed as the window the file runs in.
        MSGS_ToolsLoadRsc m{name, &window};
        return MsgBool(Tools()->Msg(MSG_ToolsLoadRsc, &m));
    }
    // What the control maker was last asked to run, and in which window.
    void Listen()
    {
        // Returns false so the recorder still keeps the message in got.
        makeMgr.hook = [this](uint32_t id, void* parm, void**) {
            if (id == MSG_MakeMgrRunScript) {
                const auto* m = static_cast<const MSGS_MakeMgrRunScript*>(parm);
                ran = m->text;
                ranIn = m->parent;
            }
            return false;
        };
    }
    const std::u16string& Ran() const { return ran; }
    std::u16string ran;
    IMObject* ranIn = nullptr;

    fs::path m_root;
    std::vector<std::pair<std::string, std::string>> m_saved;
};

TEST_F(ToolFiles, TheFirstTrustedFileOfTheFoldersRunsInTheWindow)
{
    // Neither folder has the file yet, so loading fails.
    EXPECT_FALSE(Load(u"tools.ini")) << "in no folder";
    const fs::path user = Folder(u"%UserAppData/");
    const fs::path data = Folder(u"%AppData/");
    Write(data / "tools.ini", "DATA\n");
    ASSERT_TRUE(Load(u"tools.ini"));
    EXPECT_EQ(Ran(), u"DATA\n");
    EXPECT_EQ(ranIn, &window);
    // Once the config folder has the file, it wins over the data folder.
    Write(user / "tools.ini", "USER\n");
    ASSERT_TRUE(Load(u"tools.ini"));
    EXPECT_EQ(Ran(), u"USER\n");
}

TEST_F(ToolFiles, AFileOthersMayWriteIsNotRun)
{
    const fs::path user = Folder(u"%UserAppData/");
    // Mode 0666 lets others write the file, so it is passed over and nothing runs.
    Write(user / "tools.ini", "OPEN TO ALL\n", 0666);
    EXPECT_FALSE(Load(u"tools.ini"));
    EXPECT_EQ(makeMgr.Count(MSG_MakeMgrRunScript), 0);
    // The data folder's file, writable only by its owner, is run instead.
    Write(Folder(u"%AppData/") / "tools.ini", "OWN\n");
    ASSERT_TRUE(Load(u"tools.ini"));
    EXPECT_EQ(Ran(), u"OWN\n");
}

}  // namespace
