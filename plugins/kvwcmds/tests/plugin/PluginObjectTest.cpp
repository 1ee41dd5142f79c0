// The plug-in object and its registration table: what is registered, in
// which order, when the application is asked which variant it is, and what
// the object answers.
#include <KvCoreFixture.h>
#include <KvPluginCopy.h>
#include <dlfcn.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "base/KvwCmdsText.h"
#include "plugin/CKvwCmds.h"
#include "plugin/CmdRegistry.h"

namespace {

// What the command manager and the system object were told, in one order.
std::vector<std::string>& Events()
{
    // One static record shared by RegistryDouble and SystemAsked, so registrations and the variant
    // question land in a single order; SetUp and each loop case clear it before use.
    static std::vector<std::string> events;
    return events;
}

// Keeps only the low byte of each char16_t and stops at the terminator, so it suits plain ASCII
// command names; a null pointer gives an empty string.
std::string Narrow(const char16_t* t)
{
    std::string out;
    for (; t && *t; ++t)
        out.push_back(char(*t));
    return out;
}

// Stands in for the command manager at hCmdMgr: each register message adds "reg:NAME" to Events()
// and its start function to starts, so starts[i] belongs to the i-th name that Registered()
// returns.
class RegistryDouble : public IMObject {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_CmdMgrRegister) {
            auto* r = static_cast<MSGS_CmdMgrRegister*>(parm);
            Events().push_back("reg:" + Narrow(r->name));
            starts.push_back(r->start);
        }
        return nullptr;   // the answers are not looked at
    }
    std::vector<CmdStartFn> starts;
};

// Stands in for the plug-in manager at hXPMgr: it records every slot request and answers with
// answer, which the object turns into its text base (17 gives 17 << 16).
class PluginNumbers : public IXPMgr {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_XPSlot) {
            asked.push_back(MsgU32(parm));
            return MRTNVAL(answer);
        }
        return nullptr;
    }
    int32_t answer = 17;
    std::vector<uint32_t> asked;
};

class KvwCmdsPlugin : public KvCoreFixture {
protected:
    void SetUp() override
    {
        KvCoreFixture::SetUp();
        Events().clear();
        // The handles must point at the doubles before any CKvwCmds is made, because the
        // constructor registers and asks for its slot through them.
        pgp[hCmdMgr] = &registry;
        pgp[hXPMgr] = &numbers;
        ml = DbInitMasterList();
        ASSERT_NE(ml, nullptr);
    }
    void TearDown() override
    {
        // These handles are cleared so no later test reaches doubles that die with the fixture;
        // pAppInfo may point at a local of the test that set it.
        pgp[hCmdMgr] = nullptr;
        pgp[hXPMgr] = nullptr;
        pgp[pAppInfo] = nullptr;
        ml->Release();
        KvCoreFixture::TearDown();
    }
    // Names registered, in order, with the variant question where it came.
    std::vector<std::string> Registered() const
    {
        // rfind(prefix, 0) == 0 tests for a prefix; only "reg:" entries are kept, with the prefix
        // cut off, so "ask:" entries never show up here.
        std::vector<std::string> names;
        for (const std::string& e : Events())
            if (e.rfind("reg:", 0) == 0)
                names.push_back(e.substr(4));
        return names;
    }

    RegistryDouble registry;
    PluginNumbers numbers;
    IDbMasterList* ml = nullptr;
};

// The system object's answer to the variant question, recorded in the order.
class SystemAsked : public ISystem {
public:
    // Logs "ask:" with the mask asked for, then answers true if any bit of that mask is set in
    // flags; the tests expect mask 5, so 0x1, 0x4 and 0x5|0x1000 answer true, while 0x0, 0x2 and
    // 0x1000 answer false.
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_SysTestAppFlags) {
            Events().push_back("ask:" + std::to_string(MsgU32(parm)));
            return MsgParmBool(flags & MsgU32(parm));
        }
        return nullptr;
    }
    uint32_t flags = 0;
};

// The names the table registers, in its order: up to row 70, the rows left
// out in the sibling variant, and from row 82 on.
const std::vector<std::string> kUpTo70 = {"STRETCH", "QSTRETCH", "MIRROR", "MIRCPY", "CHANGELC", "CHANGEFC", "CHANGELS", "CHANGEFS", "CHANGELYR", "CHANGELW", "SCALE", "DYNSCL", "ROTATE", "ROTALN", "DYNROT", "POINT", "TEXT2", "MTEXT", "PTEXT", "PTEXTWH", "LINE", "LINE2", "DBLN", "CIRP", "CIRD", "CIRR", "CIR2", "CIR3", "ARCS", "ARCR", "ARC3", "ARCB", "ARROW", "DARROW", "SARROW", "SDARROW", "BOX", "RPOLY", "SPLINE2", "PSPLINE", "SPOLY2", "PSPOLY", "ELIPP", "ELIPA", "ELIPC", "ELIPI", "TOOLPALETTE", "IMAGE", "MAKEFACTORY", "CALENDAR", "BOOK", "PAGE", "DGRID", "TDATE", "TTIME", "TFILENAME", "PASTEOBJ", "TXTAG", "RESNAP", "FRONT", "BACK", "ABOVE", "BELOW", "GROUP", "MPOLY", "SYMDEF", "DELSYM", "SYMREF", "SYMREFM", "INSSYM"};
// Eleven names, the only ones the sibling variant leaves out.
const std::vector<std::string> kRows71To81 = {"LISTSYMS", "LAYOUTSYMS", "LINE3", "CIR3D", "ARC3D", "PATH3", "POLY3", "SPLINE3", "SPOLY3", "PSPLINE3", "PSPOLY3"};
const std::vector<std::string> kFrom82 = {"MAKEDIRFOLDER", "MAKEDIRXLINK",
                                          "GSRECT", "GSRRECT", "GSDIAMOND", "GSTERMINAL", "GSCIRCLE",
                                          "GSELLIPSE", "GSFOLDER", "GSLINK", "XLINK",
                                          "PLAYSOUND", "STOPSOUND", "RECORDSOUND", "WRIMGFILE", "WRIMGCLIP",
                                          "NEWSHEETDLG", "RENAMESHEETDLG", "REORDERSHEETSDLG", "NEWSHEET",
                                          "NEXTSHEET", "PRIORSHEET", "FIRSTSHEET", "SWITCHSHEET",
                                          "DELSHEET", "MOVESHEET", "COPYSHEET", "INDEX"};

// Concatenates the parts in the order given, keeping duplicates.
std::vector<std::string> Joined(std::initializer_list<std::vector<std::string>> parts)
{
    std::vector<std::string> out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

TEST_F(KvwCmdsPlugin, IdentityFlagsDecideWhetherTheVariantRowsAreRegistered)
{
    // In both expectations the question "ask:5" comes between row 70 and row 71; only whether rows
    // 71 to 81 follow differs.
    const std::vector<std::string> all = Joined({kUpTo70, {"ask:5"}, kRows71To81, kFrom82});
    const std::vector<std::string> sibling = Joined({kUpTo70, {"ask:5"}, kFrom82});
    const struct Case {
        uint32_t flags;
        std::vector<std::string> names;
    } cases[] = {
        {0x1000, all},
        {0x0, all},
        {0x1, sibling},
        {0x4, sibling},
        {0x5 | 0x1000, sibling},
        {0x2, all},
    };
    for (const Case& c : cases) {
        Events().clear();
        SystemAsked system;
        system.flags = c.flags;
        RegisterKvwCommands(&registry, &system);
        std::vector<std::string> seen;
        for (const std::string& e : Events())
            seen.push_back(e.rfind("reg:", 0) == 0 ? e.substr(4) : e);
        EXPECT_EQ(seen, c.names) << std::hex << c.flags;
    }
}

// Whatever rows the table holds: with the variant flags, exactly rows 71 to
// 81 are left out, and the question comes after row 70 and before row 71.
TEST_F(KvwCmdsPlugin, TheVariantLeavesOutExactlyRows71To81)
{
    size_t count = 0;
    const CmdRow* rows = KvwCmdRows(&count);
    for (uint32_t flags : {0u, 1u, 4u}) {
        Events().clear();
        SystemAsked system;
        system.flags = flags;
        RegisterKvwCommands(&registry, &system);
        std::vector<std::string> expected;
        bool asked = false;
        for (size_t i = 0; i < count; ++i) {
            // The question is expected just before the first row numbered above 70; if no row is,
            // it is expected at the end.
            if (rows[i].row > 70 && !asked) {
                expected.push_back("ask:5");
                asked = true;
            }
            const bool variantRow = rows[i].row >= 71 && rows[i].row <= 81;
            // The table's variantOnly mark must match rows 71 to 81 exactly, whatever the flags.
            EXPECT_EQ(rows[i].variantOnly, variantRow) << Narrow(rows[i].name);
            // Flags 1 and 4 both meet mask 5, so for them the variant rows drop; flags 0 keeps
            // every row.
            if (!(flags && variantRow))
                expected.push_back("reg:" + Narrow(rows[i].name));
        }
        if (!asked)
            expected.push_back("ask:5");
        EXPECT_EQ(Events(), expected) << flags;
    }
}

TEST_F(KvwCmdsPlugin, LineAndLine2StartTheSameCommand)
{
    RegisterKvwCommands(&registry, GPObj<ISystem>(hSystem));
    const auto names = Registered();
    const auto line = std::find(names.begin(), names.end(), "LINE");
    ASSERT_NE(line, names.end());
    ASSERT_NE(line + 1, names.end());
    ASSERT_EQ(*(line + 1), "LINE2");
    // registry.starts grows once per "reg:" event, in the same order as Registered(), so this
    // index picks LINE's start function and i + 1 picks LINE2's.
    const size_t i = size_t(line - names.begin());
    EXPECT_EQ(registry.starts[i], registry.starts[i + 1]);
    EXPECT_NE(registry.starts[i], nullptr);
}

TEST_F(KvwCmdsPlugin, TheObjectJoinsThePluginListAndKeepsItsTextBase)
{
    const uint32_t appFlags = 0x1000;
    // The constructor reads the application flags through pAppInfo; with 0x1000 the full table,
    // including rows 71 to 81, is expected below.
    pgp[pAppInfo] = reinterpret_cast<IMObject*>(const_cast<uint32_t*>(&appFlags));
    // Making the object is enough: it takes hXPList as parent, asks the plug-in manager for slot
    // 4101, stores its text base and registers the table.
    auto* plugin = new CKvwCmds(nullptr);
    EXPECT_EQ(plugin->Msg(MSG_DbParent, nullptr), pgp[hXPList]);
    EXPECT_EQ(MsgU32(plugin->Msg(MSG_DbId, nullptr)), 4101u);
    EXPECT_EQ(numbers.asked, std::vector<uint32_t>{4101});
    // The slot answer 17 shifted up 16 bits gives 0x110000.
    EXPECT_EQ(KvwCmdsLibrary().textBase, 17u << 16);
    EXPECT_EQ(KvwCmdsLibrary().plugin, plugin);
    EXPECT_EQ(Registered(), (Joined({kUpTo70, kRows71To81, kFrom82})));
}

TEST_F(KvwCmdsPlugin, AFullPluginTableStillRegistersEverything)
{
    // A slot answer of -1 must not stop the registrations.
    numbers.answer = -1;
    new CKvwCmds(nullptr);
    EXPECT_EQ(Registered(), (Joined({kUpTo70, kRows71To81, kFrom82})));
}

TEST_F(KvwCmdsPlugin, TheObjectAnswersItsKindAndNothingElseOutsideTheTree)
{
    // Only the type and the id get an answer; the other messages give a null pointer.
    auto* plugin = new CKvwCmds(nullptr);
    const struct Case {
        uint32_t id;
        uintptr_t answer;
    } cases[] = {
        {MSG_DbOType, 0x10002},
        {MSG_DocMakeXPObject, 0},
        {MSG_CmdMgrRegister, 0},
        {MSG_DMgrTypeNew, 0},
        {MSG_DbId, 4101},
    };
    for (const Case& c : cases)
        EXPECT_EQ(reinterpret_cast<uintptr_t>(plugin->Msg(c.id, nullptr)), c.answer) << c.id;
}

// Loading the built library is all it takes: the plug-in object is made and
// the names registered while the loader runs, with no entry point looked up.
TEST_F(KvwCmdsPlugin, LoadingTheLibraryRegistersItsCommands)
{
    // A fresh copy makes dlopen load a new module, so its load-time code runs again instead of
    // returning the handle of a module already loaded.
    const std::string copy = FreshPluginCopy(KV_KVWCMDS_XP);
    ASSERT_FALSE(copy.empty());
    void* module = dlopen(copy.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << dlerror();
    EXPECT_EQ(Registered(), (Joined({kUpTo70, kRows71To81, kFrom82})));
    auto* list = static_cast<IMObject*>(pgp[hXPList]);
    // The object made while loading is found in the plug-in list by its id, 4101.
    auto* found = static_cast<IMObject*>(list->Msg(MSG_DbFindChildId, MsgParm(4101)));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(found->Msg(MSG_DbOType, nullptr)), 0x10002u);
    // The module stays loaded: its object lives in the plug-in list until
    // the list goes.
}

}  // namespace
