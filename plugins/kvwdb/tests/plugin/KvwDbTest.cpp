// The plug-in object: the document types it registers for each product,
// the versions that drawing extensions stand for, and the documents it makes
// for the document manager's requests.
#include "../support/KvwDocFixture.h"

#include <string>

#include "base/KvwText.h"
#include "document/KvwDbLib.h"
#include "document/KvwExtensions.h"
#include "plugin/CKvwDb.h"

namespace {

// One registration as the recorder heard it, with the message's strings copied into owned strings
// so the record outlives the message.
struct RegisteredType {
    IMObject* handler;
    std::u16string extension;
    std::u16string category;
    std::u16string application;
    std::u16string description;
    uint32_t flags;
};

// Puts a plug-in list and a recording document manager into the global table, so constructing
// CKvwDb registers its document types into types, in the order they are sent.
class KvwDbTypes : public KvwDocFixture {
protected:
    void SetUp() override
    {
        KvwDocFixture::SetUp();
        // The object reports this list as its parent (see the MSG_DbParent check), and the list is
        // released in TearDown together with the object.
        pgp[hXPList] = DbMakeList(nullptr, 0x28100, u"XP Plug-Ins");
        pgp[hDocMgr] = &docs;
        // Only registrations are taken and recorded; any other message is answered false, so it is
        // not handled here.
        docs.hook = [this](uint32_t id, void* parm, void**) {
            if (id != MSG_DMgrRegisterDocType)
                return false;
            auto* t = static_cast<const MSGS_DMgrRegisterDocType*>(parm);
            types.push_back({t->handler, t->extension, t->category, t->application, t->description, t->flags});
            return true;
        };
    }
    // Clears every global slot and library value the tests touched, including makeView lambdas and
    // the text base, so the next test starts from defaults.
    void TearDown() override
    {
        pgp[hDocMgr] = nullptr;
        if (pgp[hXPList])
            pgp[hXPList]->Release();   // the plug-in object goes with the list
        pgp[hXPList] = nullptr;
        pgp[pAppInfo] = nullptr;
        KvwLib() = KvwDbLib{};
        KvwTextBase() = 0;
        KvwDocFixture::TearDown();
    }
    // The application info slot points at appFlags, so it must stay alive as long as the object
    // does. Per the tests, 0x1000 gives the eleven types, 0x1001 or 0x1004 give the six sibling
    // types, and 0 is used where the product does not matter.
    CKvwDb* MakeDb(uint32_t flags)
    {
        appFlags = flags;
        pgp[pAppInfo] = reinterpret_cast<IMObject*>(&appFlags);
        // Not released here; it goes with the plug-in list in TearDown.
        return new CKvwDb(nullptr);
    }

    KvwRecorder docs;
    std::vector<RegisteredType> types;
    uint32_t appFlags = 0;
};

struct TypeRow {
    const char16_t* extension;
    const char16_t* description;
    uint32_t flags;
};

// Listed in the exact order of registration: v7, then v8 with flag 8, then v6.
const TypeRow kProgramTypes[] = {
    {u".kv7", u"Korvane v7 drawings (.kv7)", 0},
    {u".kt7", u"Korvane v7 templates (.kt7)", 0},
    {u".kg7", u"Korvane v7 gallerys (.kg7)", 0},
    {u".ks7", u"Korvane v7 catalogs (.ks7)", 0},
    {u".kvdwg", u"Korvane v8 drawings (.kvdwg)", 8},
    {u".kvtpl", u"Korvane v8 templates (.kvtpl)", 8},
    {u".kvlib", u"Korvane v8 libraries (.kvlib)", 8},
    {u".kvcat", u"Korvane v8 catalogs (.kvcat)", 8},
    {u".kvw", u"Korvane v6 drawings (.kvw)", 0},
    {u".kvt", u"Korvane v6 templates (.kvt)", 0},
    {u".ksc", u"Korvane v6 catalogs (.ksc)", 0},
};

const TypeRow kSiblingTypes[] = {
    {u".kv7", u"Korvane v7 drawings (.kv7)", 0},
    {u".kvw", u"Korvane v6 drawings (.kvw)", 0},
    {u".kvdwg", u"Marblenote drawings (.kvdwg)", 8},
    {u".kvtpl", u"Marblenote templates (.kvtpl)", 8},
    {u".kvlib", u"Marblenote libraries (.kvlib)", 8},
    {u".kvcat", u"Marblenote catalogs (.kvcat)", 8},
};

// The size is asserted first, so indexing got[i] cannot run past the end. Every row must carry the
// same handler and the fixed category and application.
template <size_t N>
void ExpectTypes(const std::vector<RegisteredType>& got, const TypeRow (&want)[N], IMObject* handler)
{
    ASSERT_EQ(got.size(), N);
    for (size_t i = 0; i < N; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].handler, handler);
        EXPECT_EQ(got[i].extension, want[i].extension);
        EXPECT_EQ(got[i].description, want[i].description);
        EXPECT_EQ(got[i].flags, want[i].flags);
        EXPECT_EQ(got[i].category, u"drawings");
        EXPECT_EQ(got[i].application, u"Korvane");
    }
}

} // namespace

TEST_F(KvwDbTypes, ThisProgramRegistersElevenTypesV7FirstAndV6Last)
{
    CKvwDb* db = MakeDb(0x1000);
    ExpectTypes(types, kProgramTypes, db);
    EXPECT_EQ(KvwLib().db, db);
    // The object also answers its identity queries: its plug-in id, the list as its parent, and
    // its object type.
    EXPECT_EQ(MsgU32(db->Msg(MSG_DbId, nullptr)), kKvwDbXPId);
    EXPECT_EQ(db->Msg(MSG_DbParent, nullptr), pgp[hXPList]);
    EXPECT_EQ(MsgU32(db->Msg(MSG_DbOType, nullptr)), 0x10002u);
}

TEST_F(KvwDbTypes, TheSiblingProductRegistersSixTypesWithEitherFlag)
{
    for (uint32_t flags : {0x1001u, 0x1004u}) {
        SCOPED_TRACE(flags);
        types.clear();
        CKvwDb* db = MakeDb(flags);
        ExpectTypes(types, kSiblingTypes, db);
    }
}

TEST_F(KvwDbTypes, WithoutADocumentManagerNothingIsRegisteredAndTheObjectStillAnswers)
{
    pgp[hDocMgr] = nullptr;
    CKvwDb* db = MakeDb(0);
    EXPECT_TRUE(types.empty());
    EXPECT_TRUE(MsgBool(db->Msg(MSG_DocIsDoc, nullptr)));
    EXPECT_EQ(db->Msg(MSG_DocGetDb, nullptr), db);
    // An unhandled message returns null.
    EXPECT_EQ(db->Msg(0x6777, nullptr), nullptr);
}

// Matching ignores case (.KVT, .KvTpl). A path with an unknown extension, no extension or a longer
// one (.kvdwgx), or a null path, falls back to 24.
TEST_F(KvwDbTypes, ExtensionsMapToTheirFormatVersions)
{
    const struct {
        const char16_t* path;
        uint32_t version;
    } cases[] = {
        {u"/d/plan.kvw", 24}, {u"/d/plan.KVT", 24}, {u"/d/plan.ksc", 25}, {u"/d/plan.kv7", 25},
        {u"/d/plan.kt7", 25}, {u"/d/plan.kg7", 25}, {u"/d/plan.ks7", 25}, {u"/d/plan.kvdwg", 49},
        {u"/d/plan.KvTpl", 49}, {u"/d/plan.kvlib", 49}, {u"/d/plan.kvcat", 49}, {u"/d/plan.txt", 24},
        {u"/d/plan", 24}, {u"/d/plan.kvdwgx", 24},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path, c.path + std::char_traits<char16_t>::length(c.path)));
        EXPECT_EQ(KvwVersionOfPath(c.path), c.version);
    }
    EXPECT_EQ(KvwVersionOfPath(nullptr), 24u);
}

TEST_F(KvwDbTypes, ANewDocumentIsReturnedAndRunsItsOwnEvents)
{
    CKvwDb* db = MakeDb(0);
    // The path need not exist; a new document reads nothing and just takes this name.
    MSGS_DMgrTypeNew req{u"/d/new.kvdwg", nullptr};
    auto* made = static_cast<IDocFile*>(db->Msg(MSG_DMgrTypeNew, &req));
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->DocIsDoc());
    EXPECT_EQ(made->DocGetDb(), db);
    EXPECT_EQ(std::u16string(made->DocGetName()), u"/d/new.kvdwg");
    EXPECT_TRUE(made->DocEventsAllowed());
    made->Release();
}

TEST_F(KvwDbTypes, AnOpenOrDataRequestWhoseReadingFailsLeavesNoDocument)
{
    CKvwDb* db = MakeDb(0);
    // Both requests read a file that is missing, and both must return null rather than an empty
    // document.
    MSGS_DMgrTypeOpen open{u"/d/missing.kvdwg", nullptr, 0};
    EXPECT_EQ(db->Msg(MSG_DMgrTypeOpen, &open), nullptr);
    EXPECT_EQ(db->Msg(MSG_DMgrLoadDataDoc, const_cast<char16_t*>(u"/d/missing.kvdwg")), nullptr);
}

TEST_F(KvwDbTypes, AHiddenDocumentIsReturnedAndAnUnreadableTemplateLeavesNone)
{
    CKvwDb* db = MakeDb(0);
    // A hidden document is made with events off, unlike a new one.
    auto* hidden = static_cast<IDocFile*>(db->Msg(MSG_DMgrMakeHiddenDoc, const_cast<char16_t*>(u"/d/h.kvdwg")));
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(hidden->DocEventsAllowed());
    hidden->Release();
    MSGS_DocNewFromTemplate tpl{u"/d/t.kvtpl", u"/d/n.kvdwg", nullptr};
    EXPECT_EQ(db->Msg(MSG_DocNewFromTemplate, &tpl), nullptr);
}

TEST_F(KvwDbTypes, AViewWindowNeedsAWindowFromTheDocumentManager)
{
    CKvwDb* db = MakeDb(0);
    // With no view made, the open fails even though the manager was asked for a window once.
    KvwLib().parts.makeView = [](IControl*, CKvwFile*, IMObject*) -> IMObject* { return nullptr; };
    MSGS_DocOpenViewWindow req{nullptr, DOVW_MENUBAR, doc, 1, nullptr};
    EXPECT_EQ(db->Msg(MSG_DocOpenViewWindow, &req), nullptr);
    EXPECT_EQ(docs.Count(MSG_DMgrMakeDocWindow), 1);
    // Not a drawing document: no window is asked for.
    KvwRecorder other;
    MSGS_DocOpenViewWindow notDrawing{nullptr, DOVW_MENUBAR, &other, 1, nullptr};
    EXPECT_EQ(db->Msg(MSG_DocOpenViewWindow, &notDrawing), nullptr);
    EXPECT_EQ(docs.Count(MSG_DMgrMakeDocWindow), 1);
}

namespace {

// The document manager's window as far as the view window is built into
// it: a control that counts how often it is rebuilt, each rebuild being a
// paint of the whole drawing.
class CountingWindow : public IWindow {
public:
    CountingWindow() : IWindow(nullptr, 1) {}
    // Only rebuilds are counted; every other message goes to the control's own handling.
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_WinRebuild) {
            ++rebuilds;
            return nullptr;
        }
        return CControl::Msg(id, parm);
    }
    int rebuilds = 0;
};

// A function-local static, so the captureless maker can return it and it outlives each view
// window.
KvwRecorder& ShownView()
{
    static KvwRecorder view;
    return view;
}

} // namespace

// Opening a drawing paints it once, whether its window has a menu bar or
// not: a large drawing is drawn once, not once per step of building the
// window.
TEST_F(KvwDbTypes, AViewWindowIsPaintedOnceWithOrWithoutItsMenuBar)
{
    CKvwDb* db = MakeDb(0);
    KvwLib().parts.makeView = [](IControl*, CKvwFile*, IMObject*) -> IMObject* { return &ShownView(); };
    for (const uint32_t options : {uint32_t{DOVW_MENUBAR}, uint32_t{0}}) {
        SCOPED_TRACE(options);
        auto* window = new CountingWindow();
        // The registering hook is kept and chained to. It is restored before the window is
        // released, because the new hook captures window by reference and would otherwise point at
        // a freed window on the next pass.
        auto register_ = docs.hook;
        docs.hook = [&](uint32_t id, void* parm, void** r) {
            if (id == MSG_DMgrMakeDocWindow) {
                *r = static_cast<IWindow*>(window);
                return true;
            }
            return register_(id, parm, r);
        };
        MSGS_DocOpenViewWindow req{nullptr, options, doc, 1, nullptr};
        EXPECT_NE(db->Msg(MSG_DocOpenViewWindow, &req), nullptr);
        // Exactly one rebuild per open, for both option values.
        EXPECT_EQ(window->rebuilds, 1);
        docs.hook = register_;
        window->Release();
    }
}
