// CONNECT, PART and the copy arrays as a user drives them, through the real
// command manager over the drawing plug-in's real document: lines drawn
// with LINE and LINE3, the selection handed to the pick request, counts
// typed, points clicked, numbers typed at point prompts, part files written
// by the drawing-file generator and chosen as the file dialog would answer.
// Each case reads back the objects that stand at the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "DrawGen.h"
#include "RealDocFixture.h"
#include "arrays/ArraySettings.h"
#include "arrays/CCmdCopyArray.h"
#include "connect/CCmdConnect.h"
#include "entities/symbols/CKvwGroup.h"
#include "parts/CCmdPart.h"
#include "plugin/CDraftops.h"

namespace draftops_arrays {

// The plug-in number the tests give the CAD plug-in, apart from the drawing
// commands' so that their texts do not meet.
constexpr uintptr_t kDraftopsNumber = 18;

// The kinds of scripted step; Run turns each into the fixture's matching input.
enum class Do { Type, Select, Click, Number, Enter, Esc, Choose, Cancel, Group };

// One user step: v holds a click's coordinates, a typed number, or Group's on/off flag as 1 or 0.
// text holds the typed words or a file name in the work folder.
struct Act {
    Do what;
    double v[3]{};
    const char16_t* text = nullptr;
};

Act Typed(const char16_t* t) { return {Do::Type, {}, t}; }
// The pick request answered with every object standing.
Act SelectAll() { return {Do::Select}; }
// z defaults to 0, so flat cases give two coordinates; the LINE3 and rise cases pass it.
Act Clicked(double x, double y, double z = 0) { return {Do::Click, {x, y, z}}; }
Act Number(double v) { return {Do::Number, {v}}; }
Act Entered() { return {Do::Enter}; }
Act Escaped() { return {Do::Esc}; }
// The file dialog answered with the part file (text: its name in the work
// folder), or cancelled.
Act Chosen(const char16_t* name) { return {Do::Choose, {}, name}; }
Act Cancelled() { return {Do::Cancel}; }
// The tracker's group setting.
Act GroupParts(bool on) { return {Do::Group, {on ? 1.0 : 0.0}}; }

// Joins step lists in order, so a case can draw its lines before starting the command under test.
std::vector<Act> Join(std::initializer_list<std::vector<Act>> parts)
{
    std::vector<Act> all;
    for (const auto& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}
// Draws one line with LINE: the two clicked ends, then Enter to close the command.
std::vector<Act> Line(double x1, double y1, double x2, double y2)
{
    return {Typed(u"LINE"), Clicked(x1, y1), Clicked(x2, y2), Entered()};
}
std::vector<Act> Line3(double x1, double y1, double z1, double x2, double y2, double z2)
{
    return {Typed(u"LINE3"), Clicked(x1, y1, z1), Clicked(x2, y2, z2), Entered()};
}

// Text of a coordinate for comparing: values within 5e-7 of zero print as 0, so -0 and round-off
// match, and %.6g keeps six significant digits; for example, 8.660254 prints as 8.66025.
std::string Num(double v)
{
    if (std::fabs(v) < 5e-7)
        v = 0.0;
    char b[32];
    std::snprintf(b, sizeof b, "%.6g", v);
    return b;
}

// One case: steps replayed from an empty drawing, the descriptions of the standing objects
// compared as a sorted list, and, when not empty, text the last alert must hold.
struct ArrayCase {
    const char* what;
    std::vector<Act> acts;
    std::vector<std::string> standing;   // the objects standing at the end, as a set
    std::string alertHas = {};           // a text the last alert holds
};

class ArrayCommands : public RealDocFixture, public ::testing::WithParamInterface<ArrayCase> {
protected:
    // Points the shared globals at the real document, watches tracker swaps, gives the plug-in its
    // slot number, and only then builds the plug-in.
    void SetUp() override
    {
        RealDocFixture::SetUp();
        docMgr.answers[MSG_DMgrGetCurDoc] = real;
        pgp[hCurDoc] = real;
        pgp[hOverGDraw] = drawing->engine.Get();
        pgp[hPaletteMgr] = paletteMgr.Get();
        tracker = &canvas;
        // Each MSG_WinMgrSetTracker answers with the tracker it replaces and installs the new one.
        // This lets the case check that canvas is back once the command has ended.
        winMgr.hook = [this](uint32_t id, void* parm, void** r) {
            if (id != MSG_WinMgrSetTracker)
                return false;
            *r = tracker;
            tracker = static_cast<IMObject*>(parm);
            return true;
        };
        // Only the plug-in's own slot query is answered (with 18); every other message falls
        // through to the default handling.
        plugins.hook = [](uint32_t id, void* parm, void** r) {
            if (id != MSG_XPSlot || MsgU32(parm) != XPID_DRAFTOPS)
                return false;
            *r = MsgParm(kDraftopsNumber);
            return true;
        };
        LoadDraftopsTexts();
        draftops = new CDraftops(nullptr);
        // The set pick is answered by the test's PickRequestDouble, which Select finds as the
        // current command and hands a set directly.
        mgr->CmdMgrRegister(u"$REQPICKSS", &StartPickSetDouble);
        // The document manager: the file dialog is the test's, the part
        // file is read by a document of its own, without a view.
        docMgr.hook = [this](uint32_t id, void* parm, void** r) {
            // No dialog is shown: the name offered is recorded, the command's buffer is kept for
            // Choose to fill, and null is answered in place of the dialog.
            if (id == MSG_DMgrFileNameDlg) {
                auto* req = static_cast<const MSGS_DMgrFileNameDlg*>(parm);
                offered.emplace_back(req->nameBuffer);
                nameBuffer = req->nameBuffer;
                *r = nullptr;
                return true;
            }
            // Each part file loads into a new CKvwFile without a view. If MSG_DocLoad fails, that
            // document is released and null is answered, so the command sees a file that did not
            // load.
            if (id == MSG_DMgrLoadDataDoc) {
                auto* part = new CKvwFile();
                if (!part->Msg(MSG_DocLoad, parm)) {
                    part->Release();
                    part = nullptr;
                }
                *r = part;
                return true;
            }
            return false;
        };
        // Both settings last for the process, so each case starts from empty ones; otherwise a
        // kept file name or kept counts would pass from one case to the next.
        PartFileChoice() = {};
        SharedArraySettings() = {};
        // The work folder is named with the process id, so test processes running at once do not
        // share files.
        folder = std::filesystem::temp_directory_path() /
                 ("draftops-arrays-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        // A part of two lines from its origin: one along x, one along y.
        WritePart("corner.kvdwg", {{0, 0, 1, 0}, {0, 0, 0, 1}});
        // Has the part extension but holds plain text, for the case of a file that is no drawing.
        std::ofstream(folder / "notes.kvdwg", std::ios::binary) << "a shopping list, not a drawing";
    }
    void TearDown() override
    {
        // Any command still running is aborted while the hooks it may call are still in place; the
        // hooks are removed after this.
        if (mgr)
            mgr->CmdMgrAbortAll();
        // The group setting is turned off again, so a case that set it on does not pass it to the
        // next.
        if (IDynTrak* t = MakeDynTrak(nullptr)) {
            t->DTSetGroupParts(false);
            t->Release();
        }
        docMgr.hook = nullptr;
        winMgr.hook = nullptr;
        plugins.hook = nullptr;
        // Puts back the fixture's own palette in place of the one SetUp installed.
        pgp[hPaletteMgr] = &palette;
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
        RealDocFixture::TearDown();
    }
    void LoadDraftopsTexts()
    {
        // The resource file is found through KV_SOURCE_DIR; a missing variable, file or load
        // records a failure and stops this helper.
        const char* src = std::getenv("KV_SOURCE_DIR");
        ASSERT_NE(src, nullptr);
        std::ifstream in(std::string(src) + "/rsc/xp/draftops.rsc");
        ASSERT_TRUE(in.good());
        std::stringstream all;
        all << in.rdbuf();
        ASSERT_TRUE(GPObj<IRscMgr>(hRscMgr)->RscLoadMem(all.str().c_str()));
    }
    void WritePart(const std::string& name, const std::vector<std::array<double, 4>>& lines)
    {
        using namespace kvdrawgen;
        // Each line of the part gets the next id from 100, and all are built with the same 49 the
        // generator was given.
        DrawingGen g(49);
        uint32_t id = 100;
        for (const auto& l : lines)
            g.Object(kLine2Type, id++, Line2Body(49, l[0], l[1], l[2], l[3]));
        const std::vector<uint8_t> bytes = g.File();
        std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        ASSERT_TRUE(out.good());
    }
    // A name joined onto the work folder, as the UTF-16 string that the dialog buffer and the
    // offered names use.
    std::u16string PathOf(const char16_t* name) const { return (folder / std::filesystem::path(name)).u16string(); }

    // Replays one step through the fixture's input helpers; Cancel and Group have no helper and
    // act here.
    void Run(const Act& a)
    {
        switch (a.what) {
        case Do::Type: Type(a.text); break;
        case Do::Select: Select(); break;
        case Do::Click: Click(a.v[0], a.v[1], a.v[2]); break;
        case Do::Number: TypeNumber(a.v[0]); break;
        case Do::Enter: Enter(); break;
        case Do::Esc: Esc(); break;
        case Do::Choose: Choose(a.text); break;
        case Do::Cancel: {
            IMObject* cmd = pgp[hCurCmd];
            ASSERT_NE(cmd, nullptr);
            // A cancelled dialog reaches the current command as MSG_DlgFileCancel.
            cmd->Msg(MSG_DlgFileCancel, MsgParm(0));
            break;
        }
        case Do::Group:
            if (IDynTrak* t = MakeDynTrak(nullptr)) {
                t->DTSetGroupParts(a.v[0] != 0.0);
                t->Release();
            }
            break;
        }
    }
    void Select()
    {
        // Fails unless the current command is the test's pick request, then gives it a set of
        // every standing object in list order.
        auto* request = dynamic_cast<PickRequestDouble*>(pgp[hCurCmd]);
        ASSERT_NE(request, nullptr) << "no pick request is waiting";
        ISelSet* set = MakeSelSet(real);
        for (IMObject* o : Objects())
            if (!MsgBool(o->Msg(MSG_DbIsErased, nullptr)))
                set->SSAdd(o);
        request->Give(set);
    }
    // The dialog writes the chosen path into the name buffer and answers
    // with it.
    void Choose(const char16_t* name)
    {
        ASSERT_NE(nameBuffer, nullptr) << "no file dialog was opened";
        const std::u16string path = PathOf(name);
        // The path is written into the buffer the command lent the dialog and ended with a zero.
        // The command reads the chosen name from there, and PartOffersTheNameItLastChose checks
        // that it keeps it.
        std::copy(path.begin(), path.end(), nameBuffer);
        nameBuffer[path.size()] = 0;
        IMObject* cmd = pgp[hCurCmd];
        ASSERT_NE(cmd, nullptr);
        // The result points back at the same buffer, with the real document.
        MSGS_DlgFileResult result{0, nameBuffer, real};
        cmd->Msg(MSG_DlgFileResult, &result);
    }
    // The document's list from DbFirstSL up to DbSLEnd, following DbNextMain; erased objects are
    // included, and callers leave them out.
    std::vector<IMObject*> Objects()
    {
        std::vector<IMObject*> out;
        IMObject* list = real->DocGetEntList();
        auto* end = static_cast<IMObject*>(list->Msg(MSG_DbSLEnd, nullptr));
        for (auto* o = static_cast<IMObject*>(list->Msg(MSG_DbFirstSL, nullptr)); o && o != end;
             o = static_cast<IMObject*>(o->Msg(MSG_DbNextMain, nullptr)))
            out.push_back(o);
        return out;
    }
    // Text for one object: L for a 2D line, L3 for a 3D line, and G[...] for a group whose member
    // texts are sorted, so member order does not matter. Any other type gives ? with its type
    // number.
    static std::string Describe(IMObject* o)
    {
        if (auto* l = dynamic_cast<CKvwLine2*>(o))
            return "L " + Num(l->Line().p1.x) + "," + Num(l->Line().p1.y) + " " + Num(l->Line().p2.x) + "," +
                   Num(l->Line().p2.y);
        if (auto* l = dynamic_cast<CKvwLine3*>(o))
            return "L3 " + Num(l->Line().p1.x) + "," + Num(l->Line().p1.y) + "," + Num(l->Line().p1.z) + " " +
                   Num(l->Line().p2.x) + "," + Num(l->Line().p2.y) + "," + Num(l->Line().p2.z);
        if (dynamic_cast<CKvwGroup*>(o)) {
            std::vector<std::string> members;
            auto* end = static_cast<IMObject*>(o->Msg(MSG_DbSLEnd, nullptr));
            for (auto* c = static_cast<IMObject*>(o->Msg(MSG_DbFirstSL, nullptr)); c && c != end;
                 c = static_cast<IMObject*>(c->Msg(MSG_DbNextMain, nullptr)))
                members.push_back(Describe(c));
            std::sort(members.begin(), members.end());
            std::string out = "G[";
            for (size_t i = 0; i < members.size(); ++i)
                out += (i ? "; " : "") + members[i];
            return out + "]";
        }
        return "? " + std::to_string(MsgU32(o->Msg(MSG_DbOType, nullptr)));
    }
    // The standing objects' texts sorted, so cases compare them as a multiset whatever order the
    // objects were made in.
    std::vector<std::string> Standing()
    {
        std::vector<std::string> out;
        for (IMObject* o : Objects())
            if (!MsgBool(o->Msg(MSG_DbIsErased, nullptr)))
                out.push_back(Describe(o));
        std::sort(out.begin(), out.end());
        return out;
    }
    // Narrows each UTF-16 unit to one char; the fragments the cases look for are ASCII.
    std::string Alert()
    {
        const std::u16string t = AlertText();
        return std::string(t.begin(), t.end());
    }

    // A palette manager of the case's own, installed by SetUp and swapped out again in TearDown.
    ObjRef<IPaletteMgr> paletteMgr{MakePaletteMgr()};
    // The tracker the window manager holds; it starts as canvas and must end as canvas.
    IMObject* tracker = nullptr;
    // Built in SetUp after the texts load; building it registers the commands.
    CDraftops* draftops = nullptr;
    std::vector<std::u16string> offered;   // the names each file dialog offered
    // The buffer lent to the last file dialog; Choose writes the path into it.
    char16_t* nameBuffer = nullptr;
    std::filesystem::path folder;
};

// Replays the steps, then checks four things: no command is left running, the standing objects
// match, the alert holds the given text when there is one, and the tracker is canvas again.
TEST_P(ArrayCommands, LeaveTheObjectsWhereTheUserPutThem)
{
    const ArrayCase& c = GetParam();
    // Cleared first, so an alert left from an earlier case cannot meet alertHas.
    ClearAlert();
    for (size_t i = 0; i < c.acts.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        Run(c.acts[i]);
    }
    EXPECT_FALSE(LineCommandRuns()) << "the command still runs";
    std::vector<std::string> want = c.standing;
    std::sort(want.begin(), want.end());
    EXPECT_EQ(Standing(), want);
    if (!c.alertHas.empty()) {
        EXPECT_NE(Alert().find(c.alertHas), std::string::npos) << Alert();
    }
    EXPECT_EQ(tracker, &canvas) << "the tracker before the command did not come back";
}

const std::vector<Act> kTen = Line(0, 0, 10, 0);

// CONNECT moves A onto B, then turns and scales about B so that C goes toward D. In the second
// case the line moves by (5,5) to 5,5 15,5; D is 20 from B and C is 10 from B, so the scale is 2
// and the line ends at 5,5 25,5.
const ArrayCase kConnectCases[] = {
    {"A on B moves nothing; C on the circle about B through D only turns",
     Join({kTen, {Typed(u"CONNECT"), SelectAll(), Clicked(0, 0), Clicked(0, 0), Clicked(10, 0), Clicked(0, 10)}}),
     {"L 0,0 0,10"}},
    {"D twice as far from B as C doubles the objects about B",
     Join({kTen, {Typed(u"CONNECT"), SelectAll(), Clicked(0, 0), Clicked(5, 5), Clicked(15, 5), Clicked(25, 5)}}),
     {"L 5,5 25,5"}},
    {"C on B neither turns nor scales",
     Join({kTen, {Typed(u"CONNECT"), SelectAll(), Clicked(0, 0), Clicked(5, 0), Clicked(5, 0), Clicked(3, 4)}}),
     {"L 5,0 15,0"}},
    {"Esc after the move puts every object back",
     Join({kTen, Line(0, 1, 10, 1), {Typed(u"CONNECT"), SelectAll(), Clicked(0, 0), Clicked(5, 0), Escaped()}}),
     {"L 0,0 10,0", "L 0,1 10,1"}},
    {"REDO after Esc brings the move back",
     Join({kTen, {Typed(u"CONNECT"), SelectAll(), Clicked(0, 0), Clicked(5, 0), Escaped(), Typed(u"REDO")}}),
     {"L 5,0 15,0"}},
    {"an empty Enter takes the run back as Esc does",
     Join({kTen, {Typed(u"CONNECT"), SelectAll(), Clicked(0, 0), Clicked(5, 0), Entered()}}), {"L 0,0 10,0"}},
};
INSTANTIATE_TEST_SUITE_P(Connect, ArrayCommands, ::testing::ValuesIn(kConnectCases));

// PART places corner.kvdwg's two unit lines with its origin at each click. Enter and Esc both end
// the run and keep what was placed, and each placement is its own undo step.
const ArrayCase kPartCases[] = {
    {"two placements give two sets of copies",
     {Typed(u"PART"), Chosen(u"corner.kvdwg"), Clicked(10, 0), Clicked(20, 5), Entered()},
     {"L 10,0 11,0", "L 10,0 10,1", "L 20,5 21,5", "L 20,5 20,6"}},
    {"one UNDO removes the second placement only",
     {Typed(u"PART"), Chosen(u"corner.kvdwg"), Clicked(10, 0), Clicked(20, 5), Entered(), Typed(u"UNDO")},
     {"L 10,0 11,0", "L 10,0 10,1"}},
    {"with the group setting on each placement is one group",
     {GroupParts(true), Typed(u"PART"), Chosen(u"corner.kvdwg"), Clicked(10, 0), Clicked(20, 0), Escaped()},
     {"G[L 10,0 10,1; L 10,0 11,0]", "G[L 20,0 20,1; L 20,0 21,0]"}},
    {"a cancelled dialog changes nothing", Join({kTen, {Typed(u"PART"), Cancelled()}}), {"L 0,0 10,0"}},
    {"a file that does not exist is named in an alert", Join({kTen, {Typed(u"PART"), Chosen(u"missing.kvdwg")}}),
     {"L 0,0 10,0"}, "missing.kvdwg cannot be placed: the file does not exist"},
    {"a file that holds no drawing is named in an alert", Join({kTen, {Typed(u"PART"), Chosen(u"notes.kvdwg")}}),
     {"L 0,0 10,0"}, "notes.kvdwg cannot be placed: it holds no drawing that can be read"},
};
INSTANTIATE_TEST_SUITE_P(Part, ArrayCommands, ::testing::ValuesIn(kPartCases));

// kUnit sits at the origin for REPEAT, and kOut lies 10 out along x, so circular copies about the
// origin show their turn.
const std::vector<Act> kUnit = Line(0, 0, 1, 0);
const std::vector<Act> kOut = Line(10, 0, 11, 0);

// REPEAT asks for columns, rows, a base point and a spacing point. For the million case: 1000002
// columns by 1 row is 1000001 copies of 1 object, which is over kMostObjects, so that run is
// refused. UNDO then goes back to the columns question. In the carry case there is one row, so
// only the x of (5,3) moves the copies.
const ArrayCase kRectangularCases[] = {
    {"3 columns, 2 rows, spacing (10, 5): five copies; the objects stand for (0, 0)",
     Join({kUnit, {Typed(u"REPEAT"), SelectAll(), Typed(u"3"), Typed(u"2"), Clicked(0, 0), Clicked(10, 5)}}),
     {"L 0,0 1,0", "L 10,0 11,0", "L 20,0 21,0", "L 0,5 1,5", "L 10,5 11,5", "L 20,5 21,5"}},
    {"a rise of 2 lifts column 2, row 1 by 4",
     Join({Line3(0, 0, 0, 1, 0, 0), {Typed(u"REPEAT"), SelectAll(), Typed(u"3"), Typed(u"2"), Clicked(0, 0, 0),
                                     Clicked(10, 5, 2)}}),
     {"L3 0,0,0 1,0,0", "L3 10,0,2 11,0,2", "L3 20,0,4 21,0,4", "L3 0,5,2 1,5,2", "L3 10,5,2 11,5,2",
      "L3 20,5,4 21,5,4"}},
    {"0 and -3 count as 1: no copy",
     Join({kUnit, {Typed(u"REPEAT"), SelectAll(), Typed(u"0"), Typed(u"-3"), Clicked(0, 0), Clicked(10, 5)}}),
     {"L 0,0 1,0"}},
    {"the counts carry to the next run, where an empty Enter keeps them",
     Join({kUnit, {Typed(u"REPEAT"), SelectAll(), Typed(u"2"), Typed(u"1"), Clicked(0, 0), Clicked(10, 0)},
           {Typed(u"REPEAT"), SelectAll(), Entered(), Entered(), Clicked(0, 0), Clicked(5, 3)}}),
     {"L 0,0 1,0", "L 10,0 11,0", "L 5,0 6,0", "L 15,0 16,0"}},
    {"UNDO at the rows question asks for the columns again",
     Join({kUnit, {Typed(u"REPEAT"), SelectAll(), Typed(u"2"), Typed(u"UNDO"), Typed(u"3"), Typed(u"1"),
                   Clicked(0, 0), Clicked(10, 0)}}),
     {"L 0,0 1,0", "L 10,0 11,0", "L 20,0 21,0"}},
    {"a run of more than a million objects is refused and the rows asked again",
     Join({kUnit, {Typed(u"REPEAT"), SelectAll(), Typed(u"1000002"), Typed(u"1"), Typed(u"UNDO"), Typed(u"2"),
                   Typed(u"1"), Clicked(0, 0), Clicked(10, 0)}}),
     {"L 0,0 1,0", "L 10,0 11,0"}, "1000001 copies of 1 objects would make 1000001 objects"},
    {"PARY places the part once, then one group per copy measured from the placement",
     {Typed(u"PARY"), Chosen(u"corner.kvdwg"), Clicked(100, 0), Typed(u"2"), Typed(u"1"), Clicked(110, 0)},
     {"G[L 100,0 100,1; L 100,0 101,0]", "G[L 110,0 110,1; L 110,0 111,0]"}},
    {"PARY with a file that does not load ends with an alert",
     {Typed(u"PARY"), Chosen(u"missing.kvdwg")}, {}, "missing.kvdwg cannot be placed"},
};
INSTANTIATE_TEST_SUITE_P(Rectangular, ArrayCommands, ::testing::ValuesIn(kRectangularCases));

// Esc at each question of REPEAT and of CARYM leaves the drawing as it was.
const ArrayCase kEscCases[] = {
    {"at the objects", Join({kUnit, {Typed(u"REPEAT"), Escaped()}}), {"L 0,0 1,0"}},
    {"at the columns", Join({kUnit, {Typed(u"REPEAT"), SelectAll(), Escaped()}}), {"L 0,0 1,0"}},
    {"at the rows", Join({kUnit, {Typed(u"REPEAT"), SelectAll(), Typed(u"3"), Escaped()}}), {"L 0,0 1,0"}},
    {"at the base point", Join({kUnit, {Typed(u"REPEAT"), SelectAll(), Typed(u"3"), Typed(u"2"), Escaped()}}),
     {"L 0,0 1,0"}},
    {"at the spacing",
     Join({kUnit, {Typed(u"REPEAT"), SelectAll(), Typed(u"3"), Typed(u"2"), Clicked(0, 0), Escaped()}}),
     {"L 0,0 1,0"}},
    {"at the copies per ring", Join({kOut, {Typed(u"CARYM"), SelectAll(), Escaped()}}), {"L 10,0 11,0"}},
    {"at the rings", Join({kOut, {Typed(u"CARYM"), SelectAll(), Typed(u"4"), Escaped()}}), {"L 10,0 11,0"}},
    {"at the centre", Join({kOut, {Typed(u"CARYM"), SelectAll(), Typed(u"4"), Typed(u"2"), Escaped()}}),
     {"L 10,0 11,0"}},
    {"at the angle",
     Join({kOut, {Typed(u"CARYM"), SelectAll(), Typed(u"4"), Typed(u"2"), Clicked(0, 0), Escaped()}}),
     {"L 10,0 11,0"}},
    {"at the ring direction",
     Join({kOut, {Typed(u"CARYM"), SelectAll(), Typed(u"4"), Typed(u"2"), Clicked(0, 0), Entered(), Escaped()}}),
     {"L 10,0 11,0"}},
    {"at the ring distance",
     Join({kOut, {Typed(u"CARYM"), SelectAll(), Typed(u"4"), Typed(u"2"), Clicked(0, 0), Entered(), Clicked(5, 0),
                  Escaped()}}),
     {"L 10,0 11,0"}},
    {"at the part's placement", {Typed(u"CPARY"), Chosen(u"corner.kvdwg"), Escaped()}, {}},
    {"at the part file", {Typed(u"CPARY"), Cancelled()}, {}},
};
INSTANTIATE_TEST_SUITE_P(Esc, ArrayCommands, ::testing::ValuesIn(kEscCases));

// With an empty Enter at the angle, the copies share the full circle: 360/6 = 60 degrees apart,
// and (10,0) turned 60 degrees is (5,8.66025). Two angle points give the step from the first
// direction to the second, here (1,0) to (0,1), which is 90 degrees.
const ArrayCase kCircularCases[] = {
    {"6 per ring and an empty Enter at the angle: every 60 degrees, no ring question",
     Join({kOut, {Typed(u"CARY"), SelectAll(), Typed(u"6"), Typed(u"1"), Clicked(0, 0), Entered()}}),
     {"L 10,0 11,0", "L 5,8.66025 5.5,9.52628", "L -5,8.66025 -5.5,9.52628", "L -10,0 -11,0",
      "L -5,-8.66025 -5.5,-9.52628", "L 5,-8.66025 5.5,-9.52628"}},
    {"4 per ring, 2 rings 10 apart to the right: seven copies",
     Join({kOut, {Typed(u"CARY"), SelectAll(), Typed(u"4"), Typed(u"2"), Clicked(0, 0), Entered(), Clicked(5, 0),
                  Number(10)}}),
     {"L 10,0 11,0", "L 0,10 0,11", "L -10,0 -11,0", "L 0,-10 0,-11", "L 20,0 21,0", "L 0,20 0,21",
      "L -20,0 -21,0", "L 0,-20 0,-21"}},
    {"CARYM with one ring still asks the ring questions, which change nothing",
     Join({kOut, {Typed(u"CARYM"), SelectAll(), Typed(u"4"), Typed(u"1"), Clicked(0, 0), Entered(), Clicked(5, 0),
                  Number(10)}}),
     {"L 10,0 11,0", "L 0,10 0,11", "L -10,0 -11,0", "L 0,-10 0,-11"}},
    {"45 typed at the angle turns each copy 45 degrees on",
     Join({kOut, {Typed(u"CARY"), SelectAll(), Typed(u"3"), Typed(u"1"), Clicked(0, 0), Number(45)}}),
     {"L 10,0 11,0", "L 7.07107,7.07107 7.77817,7.77817", "L 0,10 0,11"}},
    {"two angle points give the step between them",
     Join({kOut, {Typed(u"CARY"), SelectAll(), Typed(u"2"), Typed(u"1"), Clicked(0, 0), Clicked(1, 0),
                  Clicked(0, 1)}}),
     {"L 10,0 11,0", "L 0,10 0,11"}},
    {"CPARY rings the placed part about the centre, each copy a group",
     {Typed(u"CPARY"), Chosen(u"corner.kvdwg"), Clicked(10, 0), Typed(u"2"), Typed(u"1"), Clicked(0, 0), Entered()},
     {"G[L 10,0 10,1; L 10,0 11,0]", "G[L -10,0 -10,-1; L -10,0 -11,0]"}},
};
INSTANTIATE_TEST_SUITE_P(Circular, ArrayCommands, ::testing::ValuesIn(kCircularCases));

// Typed counts below 1 carry to the next run of another of the six, and the
// prompt shows them.
TEST_F(ArrayCommands, CountsAreSharedByTheSixCommands)
{
    // Counts of -3 and 0 are stored as 1 and 1 in the settings that all six commands share.
    for (const Act& a : Join({kOut, {Typed(u"CARY"), SelectAll(), Typed(u"-3"), Typed(u"0"), Clicked(0, 0),
                                     Entered()}}))
        Run(a);
    EXPECT_EQ(SharedArraySettings().perRing, 1);
    EXPECT_EQ(SharedArraySettings().rings, 1);
    // Only CARYM's prompts are looked at: after its selection, it asks for copies per ring with
    // the kept 1 as the default.
    prompt.prompts.clear();
    Type(u"CARYM");
    Run(SelectAll());
    ASSERT_FALSE(prompt.prompts.empty());
    EXPECT_EQ(prompt.prompts.back(), u"Copies per ring <1>:");
    Esc();
}

// The first PART offers the drawing's own name; a cancelled dialog leaves
// the name the last one chose, which the next PART offers again.
TEST_F(ArrayCommands, PartOffersTheNameItLastChose)
{
    // The drawing's name is set first, so the first dialog, whose kept name is still empty, offers
    // it.
    real->Msg(MSG_DocSetName, const_cast<char16_t*>(u"/drawings/plan.kvdwg"));
    Type(u"PART");
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0], u"/drawings/plan.kvdwg");
    // Choosing a file makes its path the kept name; Esc then ends the placement.
    Run(Chosen(u"corner.kvdwg"));
    Esc();
    // The dialog cancelled at the second PART leaves the kept name as it was, so the third PART
    // offers the chosen path again.
    Type(u"PART");
    Run(Cancelled());
    Type(u"PART");
    ASSERT_EQ(offered.size(), 3u);
    EXPECT_EQ(offered[1], PathOf(u"corner.kvdwg"));
    EXPECT_EQ(offered[2], PathOf(u"corner.kvdwg"));
    Esc();
    // The arrays keep a name of their own.
    Type(u"PARY");
    ASSERT_EQ(offered.size(), 4u);
    EXPECT_EQ(offered[3], u"/drawings/plan.kvdwg");
    Esc();
}

}  // namespace draftops_arrays
