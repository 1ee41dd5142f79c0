// The diagram commands (the seven shapes and the connector) and paste as
// object working in the drawing plug-in's real document through the command
// manager, as a user gives the steps: points clicked, link points picked on
// the shapes, the mouse moved, Esc and an empty Enter. Each case reads back
// what stands at the end.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../support/TextDoubles.h"
#include "RealDocFixture.h"
#include "base/KvwCmdsText.h"
#include "diagram/CCmdGShape.h"
#include "entities/text/CKvwPText.h"
#include "entities/diagram/CKvwGSLink.h"
#include "entities/diagram/CKvwGShape.h"
#include "entities/image/CKvwImageObj.h"
#include "entities/xlink/CKvwXLink.h"

// Named: the tests of this folder share one translation unit.
namespace diagram_realdoc {

// "$REQLINKPT": the link point given is delivered as the result message; an
// empty Enter or typed text ends the request without one.
class LinkPointRequestDouble : public CCmd {
public:
    // When a parent command is already set at construction, it is sent MSG_CmdRestore at once,
    // before the request takes any input.
    LinkPointRequestDouble() : CCmd(CMDTYPE_REQUEST)
    {
        if (hParent)
            hParent->Msg(MSG_CmdRestore, nullptr);
    }
    // Database-class messages go to CDbObject. Break or typed text ends the request with
    // MSG_CmdBreak and no result, then releases it. Restore, cursor drawing and the work-object
    // query are answered by the parent command. So while GSLINK waits here, MSG_CmdGetWorkEnt sent
    // to this request still returns the link being built. Other command-class messages go to CCmd;
    // anything else gets null.
    void* Msg(MSGDISPATCH) override
    {
        if ((MSGID & MSGC_MASK) == MSGC_DBOBJ)
            return MSGFWDBASE(CDbObject, MSGID);
        switch (MSGID) {
        case MSG_CmdIsRequest: return IM_RTN_TRUE;
        case MSG_CmdBreak:
        case MSG_CmdText:
            nResultMsg = MSG_CmdBreak;
            pResult = nullptr;
            Release();
            return nullptr;
        case MSG_CmdRestore:
        case MSG_CmdDrawCsr:
        case MSG_CmdGetWorkEnt: return hParent ? hParent->Msg(MSGID, MPPTR) : nullptr;
        }
        if ((MSGID & MSGC_MASK) == MSGC_CMD)
            return MSGFWDBASE(CCmd, MSGID);
        return nullptr;
    }
    // Copies the link into the member, points pResult at that copy with MSG_CmdLinkId as the
    // result message, then releases the request so the waiting command receives the point.
    void Give(const LINKID& link)
    {
        m_link = link;
        nResultMsg = MSG_CmdLinkId;
        pResult = &m_link;
        Release();
    }

private:
    LINKID m_link{};
};

// Registered in SetUp under "$REQLINKPT", so each request the diagram commands start is a fresh
// double that the test can answer through Pick.
IMObject* StartLinkPointRequestDouble()
{
    return new LinkPointRequestDouble();
}

// PickNothing is accepted by Run but does nothing. Moved changes a standing shape, where Move only
// moves the mouse.
enum class Do { Type, Click, Move, Pick, PickNothing, PickInOther, Enter, Esc, Prompt, Moved };

// `at` serves Click, Move, Pick, PickInOther and Moved; `text` serves Type; `index` serves Pick,
// PickInOther, Prompt and Moved.
struct Act {
    Do what;
    GPOINT3D at{};
    const char16_t* text = nullptr;
    int index = 0;   // Pick: the standing shape picked (in drawing order); Prompt: the text number
};

// Each helper fills only the fields its kind reads, and the rest keep their defaults.
Act Typed(const char16_t* t) { return {Do::Type, {}, t}; }
Act Clicked(double x, double y) { return {Do::Click, {x, y, 0}}; }
Act Moved(double x, double y) { return {Do::Move, {x, y, 0}}; }
// A link point picked on the shape at the point nearest to (x, y).
Act Picked(int shape, double x, double y) { return {Do::Pick, {x, y, 0}, nullptr, shape}; }
// A link point picked on a shape while the mouse is over another drawing.
Act PickedInOther(int shape, double x, double y) { return {Do::PickInOther, {x, y, 0}, nullptr, shape}; }
Act Entered() { return {Do::Enter}; }
Act Escaped() { return {Do::Esc}; }
Act Prompted(int n) { return {Do::Prompt, {}, nullptr, n}; }
// The shape's centre is moved (as MOVE moves it) to (x, y).
Act ShapeMoved(int shape, double x, double y) { return {Do::Moved, {x, y, 0}, nullptr, shape}; }

// What stands at the end, one line each: shapes as "shape Rect 1,2 4x6",
// links as "link 3,2 -> 7,2", others by kind.
struct DiagramCase {
    // `what` names the case in test output.
    const char* what;
    std::vector<Act> acts;
    std::vector<std::string> stands;
    int editorsPosted;   // MSG_EntEditNewText posts through the main queue
    // Empty means the alert must be the same as before the steps; otherwise the alert must equal
    // this text.
    std::u16string alert = u"";
};

// Makes gtest print the case's description instead of its bytes.
void PrintTo(const DiagramCase& c, std::ostream* os)
{
    *os << c.what;
}

// Formats with %g, and any magnitude under 1e-9 prints as 0. For example, 4.0 gives "4", 2.5 gives
// "2.5", and -1e-12 or -0.0 gives "0", so rounding noise does not change a line.
std::string Num(double v)
{
    char b[32];
    std::snprintf(b, sizeof b, "%g", std::fabs(v) < 1e-9 ? 0.0 : v);
    return b;
}

// Gives one line per object, built from its dynamic type. A shape gives its kind name, centre and
// size, e.g. "shape Rect 2,3 4x6". A link gives its two end points. Anything else gives "kind"
// with its type in hex.
std::string Describe(IMObject* o)
{
    if (auto* s = dynamic_cast<CKvwGShape*>(o)) {
        ObjRef<IStr> name(MakeStr());
        CKvwGShape::KindName(s->Kind(), name.Get());
        std::string kind;
        // Each UTF-16 unit of the kind name is cast to char one by one.
        for (const char16_t* c = name->StrText(); *c; ++c)
            kind += char(*c);
        return "shape " + kind + " " + Num(s->Centre().x) + "," + Num(s->Centre().y) + " " + Num(s->Size().cx) + "x" +
               Num(s->Size().cy);
    }
    if (auto* l = dynamic_cast<CKvwGSLink*>(o))
        return "link " + Num(l->StartPoint().x) + "," + Num(l->StartPoint().y) + " -> " + Num(l->EndPoint().x) + "," +
               Num(l->EndPoint().y);
    char b[32];
    std::snprintf(b, sizeof b, "kind %x", MsgU32(o->Msg(MSG_DbOType, nullptr)));
    return b;
}

class DiagramDoc : public RealDocFixture {
protected:
    // The real document becomes current, with its own palette manager and the queue double.
    // Registering the link-point request here makes the diagram commands ask for link points
    // through the double.
    void SetUp() override
    {
        RealDocFixture::SetUp();
        pgp[hCurDoc] = real;
        // The palette manager made for this fixture replaces the base fixture's palette until
        // TearDown puts it back.
        pgp[hPaletteMgr] = paletteMgr.Get();
        pgp[hMsgQueue] = &queue;
        mgr->CmdMgrRegister(u"$REQLINKPT", &StartLinkPointRequestDouble);
    }
    // All commands are aborted first, while the document, queue and palette are still installed.
    // Then the globals are restored, and the second file that PickInOther may have made is
    // released.
    void TearDown() override
    {
        if (mgr)
            mgr->CmdMgrAbortAll();
        pgp[hMsgQueue] = nullptr;
        pgp[hPaletteMgr] = &palette;
        if (other)
            other->Release();
        other = nullptr;
        RealDocFixture::TearDown();
    }

    // The objects that stand in the list, in drawing order, groups left out.
    void Standing(IMObject* list, std::vector<IMObject*>* out)
    {
        // Walks the list from its first entry through MSG_DbNextMain until the end marker or a
        // null. Erased (undone) and temporary objects are skipped, as are objects of type 0x6000A.
        // Objects inside such a group are not reached, because the walk does not descend.
        auto* end = static_cast<IMObject*>(list->Msg(MSG_DbSLEnd, nullptr));
        for (auto* o = static_cast<IMObject*>(list->Msg(MSG_DbFirstSL, nullptr)); o && o != end;
             o = static_cast<IMObject*>(o->Msg(MSG_DbNextMain, nullptr))) {
            if (MsgBool(o->Msg(MSG_DbIsErased, nullptr)) || MsgBool(o->Msg(MSG_DbIsTemp, nullptr)))
                continue;
            if (MsgU32(o->Msg(MSG_DbOType, nullptr)) != 0x6000A)
                out->push_back(o);
        }
    }
    std::vector<IMObject*> Objects()
    {
        std::vector<IMObject*> out;
        Standing(real->DocGetEntList(), &out);
        return out;
    }
    // Counts only shapes, so n is the zero-based place among shapes and links are skipped. i++
    // runs only for shapes because of the short-circuit &&. Returns null when fewer than n+1
    // shapes stand.
    IMObject* ShapeNo(int n)
    {
        int i = 0;
        for (IMObject* o : Objects())
            if (dynamic_cast<CKvwGShape*>(o) && i++ == n)
                return o;
        return nullptr;
    }
    // Requires the current command to be the link-point request double. The shape reports its link
    // point nearest to `near`, and that point is handed to the request. With the 2 by 2 rectangle
    // about (0, 0), asking near (1, 0) gives its right-hand point at (1, 0).
    void Pick(int shape, const GPOINT3D& near)
    {
        auto* req = dynamic_cast<LinkPointRequestDouble*>(pgp[hCurCmd]);
        ASSERT_NE(req, nullptr) << "no link point is asked";
        IMObject* s = ShapeNo(shape);
        ASSERT_NE(s, nullptr) << "no shape " << shape;
        LINKID link{};
        GPOINT3D at = near;
        MSGS_EntGetInfo q{EGI_NEAR_LINK_PT, &at, &link};
        ASSERT_TRUE(MsgBool(s->Msg(MSG_EntGetInfo, &q)));
        req->Give(link);
    }

    void Run(const Act& a)
    {
        switch (a.what) {
        case Do::Type: Type(a.text); break;
        case Do::Click: Click(a.at.x, a.at.y); break;
        case Do::Move: Move(a.at.x, a.at.y); break;
        case Do::Pick: Pick(a.index, a.at); break;
        case Do::PickNothing: break;
        // The second file is made once and kept for later picks. It is the cursor document only
        // during the pick, so the command sees the point come from another drawing; the real
        // document is current again right after.
        case Do::PickInOther:
            if (!other)
                other = new CKvwFile();
            pgp[hCsrDoc] = other;
            Pick(a.index, a.at);
            pgp[hCsrDoc] = real;
            break;
        case Do::Enter: Enter(); break;
        case Do::Esc: Esc(); break;
        // Compares the last prompt shown with the plug-in's text numbered `index`.
        case Do::Prompt:
            ASSERT_FALSE(prompt.prompts.empty());
            EXPECT_EQ(prompt.prompts.back(), std::u16string(KvwCmdsText(uint32_t(a.index))));
            break;
        // Sets the shape's "center" through the metadata manager, then sends MSG_EntDataChanged so
        // that objects bound to it follow. In the link cases, moving shape 1 to (10, 4) carries
        // the link end from 9,0 to 9,4.
        case Do::Moved: {
            IMObject* s = ShapeNo(a.index);
            ASSERT_NE(s, nullptr);
            const GPOINT2D c{a.at.x, a.at.y};
            MDMObjSetData(s, u"center", &c, MDT_PT2);
            s->Msg(MSG_EntDataChanged, nullptr);
            break;
        }
        }
    }

    // The paletteMgr object lives as long as the fixture, and SetUp installs it.
    ObjRef<IPaletteMgr> paletteMgr{MakePaletteMgr()};
    KvQueueDouble queue;
    // Made only by PickInOther, and released in TearDown.
    CKvwFile* other = nullptr;
};

class DiagramRealDoc : public DiagramDoc, public ::testing::WithParamInterface<DiagramCase> {};

TEST_P(DiagramRealDoc, LeavesTheObjectsGiven)
{
    // The alert is cleared and then read, so the comparison at the end is against what stood
    // before the steps. Each step is traced by its index, so a failed assertion names the step.
    const DiagramCase& c = GetParam();
    ClearAlert();
    const std::u16string alertBefore = AlertText();
    for (size_t i = 0; i < c.acts.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        Run(c.acts[i]);
    }
    // Every case must end with no command running and no object left under construction.
    EXPECT_FALSE(LineCommandRuns());
    EXPECT_EQ(pgp[hCmdEnt], nullptr) << "an object under construction outlived its command";
    std::vector<std::string> got;
    for (IMObject* o : Objects())
        got.push_back(Describe(o));
    EXPECT_EQ(got, c.stands);
    // Counts the MSG_EntEditNewText posts. Each shape made posts one, so the case with six shapes
    // expects 6, and links post none.
    int posted = 0;
    for (const auto& p : queue.posted)
        posted += p.msg == MSG_EntEditNewText ? 1 : 0;
    EXPECT_EQ(posted, c.editorsPosted);
    EXPECT_EQ(AlertText(), c.alert.empty() ? alertBefore : c.alert);
}

// A corner sets half the size on each axis about the centre. Centre (2, 3) and corner (4, 6) give
// half-sizes 2 and 3, hence 4x6. Corner (0, 0) is 2 and 3 away as well, so it gives the same
// shape. The shapes made from (0, 0) to (1, 1) are 2x2.
const DiagramCase kShapeCases[] = {
    {"GSRECT: centre (2, 3), corner (4, 6): 4 by 6 about the centre, its editor posted",
     {Typed(u"GSRECT"), Prompted(3), Clicked(2, 3), Prompted(17), Moved(9, 9), Clicked(4, 6)},
     {"shape Rect 2,3 4x6"},
     1},
    {"a corner to the lower left gives the shape of the mirrored corner",
     {Typed(u"GSRECT"), Clicked(2, 3), Clicked(0, 0)},
     {"shape Rect 2,3 4x6"},
     1},
    {"a corner on the centre gives a shape of size 0",
     {Typed(u"GSDIAMOND"), Clicked(1, 1), Clicked(1, 1)},
     {"shape Diamond 1,1 0x0"},
     1},
    {"the shapes take their kind by command",
     {Typed(u"GSRRECT"), Clicked(0, 0), Clicked(1, 1), Typed(u"GSDIAMOND"), Clicked(0, 0), Clicked(1, 1),
      Typed(u"GSTERMINAL"), Clicked(0, 0), Clicked(1, 1), Typed(u"GSCIRCLE"), Clicked(0, 0), Clicked(1, 1),
      Typed(u"GSELLIPSE"), Clicked(0, 0), Clicked(1, 1), Typed(u"GSFOLDER"), Clicked(0, 0), Clicked(1, 1)},
     {"shape RRect 0,0 2x2", "shape Diamond 0,0 2x2", "shape Terminal 0,0 2x2", "shape Circle 0,0 2x2",
      "shape Ellipse 0,0 2x2", "shape Folder 0,0 2x2"},
     6},
    {"Esc after the centre takes the shape back",
     {Typed(u"GSRECT"), Clicked(2, 3), Moved(5, 5), Escaped()},
     {},
     0},
    {"an empty Enter after the centre takes the shape back",
     {Typed(u"GSELLIPSE"), Clicked(2, 3), Entered()},
     {},
     0},
};
INSTANTIATE_TEST_SUITE_P(Shapes, DiagramRealDoc, ::testing::ValuesIn(kShapeCases));

// Two 2 by 2 rectangles about (0, 0) and (10, 0).
#define TWO_SHAPES Typed(u"GSRECT"), Clicked(0, 0), Clicked(1, 1), Typed(u"GSRECT"), Clicked(10, 0), Clicked(11, 1)

// Each rectangle spans 2 about its centre, so the first reaches x = 1 and the second starts at x =
// 9. Picks near (1, 0) and (9, 0) therefore join the facing sides. Every case expects 2 editor
// posts, both from TWO_SHAPES.
const DiagramCase kLinkCases[] = {
    {"a link from the right of one shape to the left of the other",
     {TWO_SHAPES, Typed(u"GSLINK"), Prompted(60), Picked(0, 1, 0), Prompted(61), Moved(5, 5), Picked(1, 9, 0),
      Prompted(60), Escaped()},
     {"shape Rect 0,0 2x2", "shape Rect 10,0 2x2", "link 1,0 -> 9,0"},
     2},
    {"the link follows the shape it ends on",
     {TWO_SHAPES, Typed(u"GSLINK"), Picked(0, 1, 0), Picked(1, 9, 0), Escaped(), ShapeMoved(1, 10, 4)},
     {"shape Rect 0,0 2x2", "shape Rect 10,4 2x2", "link 1,0 -> 9,4"},
     2},
    {"Esc after two links leaves both",
     {TWO_SHAPES, Typed(u"GSLINK"), Picked(0, 1, 0), Picked(1, 9, 0), Picked(1, 10, 1), Picked(0, 0, 1), Escaped()},
     {"shape Rect 0,0 2x2", "shape Rect 10,0 2x2", "link 1,0 -> 9,0", "link 10,1 -> 0,1"},
     2},
    {"Esc with the second end loose takes that link back",
     {TWO_SHAPES, Typed(u"GSLINK"), Picked(0, 1, 0), Picked(1, 9, 0), Picked(1, 10, 1), Moved(3, 3), Escaped()},
     {"shape Rect 0,0 2x2", "shape Rect 10,0 2x2", "link 1,0 -> 9,0"},
     2},
    {"an empty Enter at the second point takes the link back and ends",
     {TWO_SHAPES, Typed(u"GSLINK"), Picked(0, 1, 0), Entered()},
     {"shape Rect 0,0 2x2", "shape Rect 10,0 2x2"},
     2},
    {"a second pick over another drawing joins nothing",
     {TWO_SHAPES, Typed(u"GSLINK"), Picked(0, 1, 0), PickedInOther(1, 9, 0)},
     {"shape Rect 0,0 2x2", "shape Rect 10,0 2x2"},
     2,
     u"Unable to link objects in different documents"},
};
INSTANTIATE_TEST_SUITE_P(Links, DiagramRealDoc, ::testing::ValuesIn(kLinkCases));

#undef TWO_SHAPES

// While GSCIRCLE waits for its corner, the command's work object is the shape. Once GSLINK has its
// first link point, the current command is the request double. Its MSG_CmdGetWorkEnt goes to
// GSLINK, which answers with the link being built.
TEST_F(DiagramDoc, AShapeOrLinkUnderConstructionIsTheWorkObject)
{
    Type(u"GSCIRCLE");
    Click(0, 0);
    IMObject* work = static_cast<IMObject*>(pgp[hCurCmd]->Msg(MSG_CmdGetWorkEnt, nullptr));
    EXPECT_NE(dynamic_cast<CKvwGShape*>(work), nullptr);
    Click(1, 0);
    Type(u"GSLINK");
    auto* req = dynamic_cast<LinkPointRequestDouble*>(pgp[hCurCmd]);
    ASSERT_NE(req, nullptr);
    LINKID link{};
    GPOINT3D at{1, 0, 0};
    MSGS_EntGetInfo q{EGI_NEAR_LINK_PT, &at, &link};
    ASSERT_TRUE(MsgBool(ShapeNo(0)->Msg(MSG_EntGetInfo, &q)));
    req->Give(link);
    work = static_cast<IMObject*>(pgp[hCurCmd]->Msg(MSG_CmdGetWorkEnt, nullptr));
    EXPECT_NE(dynamic_cast<CKvwGSLink*>(work), nullptr);
}

// A link whose second end is on a shape inside a group joins the group's
// list.
TEST_F(DiagramDoc, ALinkJoinsTheListOfTheObjectItEndsOn)
{
    // Two rectangles are drawn, then the second one is moved into a new group of type 0x6000A. The
    // group gets an id, and the parent check confirms the move.
    Type(u"GSRECT");
    Click(0, 0);
    Click(1, 1);
    Type(u"GSRECT");
    Click(10, 0);
    Click(11, 1);
    IMObject* inner = ShapeNo(1);
    ASSERT_NE(inner, nullptr);
    MSGS_DocMakeEnt make{0x6000A, nullptr};
    auto* group = static_cast<IMObject*>(real->Msg(MSG_DocMakeEnt, &make));
    ASSERT_NE(group, nullptr);
    real->Msg(MSG_DocAssignId, group);
    group->Msg(MSG_DbAppend, inner);
    ASSERT_EQ(inner->Msg(MSG_DbParent, nullptr), group);

    // The first end is picked through Pick on shape 0, which still stands at the top. The inner
    // shape is no longer reached by ShapeNo, because the group is skipped and not walked into. So
    // its link point is asked for directly and given to the request. Esc then ends GSLINK with the
    // link complete.
    Type(u"GSLINK");
    Pick(0, {1, 0, 0});
    LINKID link{};
    GPOINT3D at{9, 0, 0};
    MSGS_EntGetInfo q{EGI_NEAR_LINK_PT, &at, &link};
    ASSERT_TRUE(MsgBool(inner->Msg(MSG_EntGetInfo, &q)));
    dynamic_cast<LinkPointRequestDouble*>(pgp[hCurCmd])->Give(link);
    Esc();

    // Walks the group's own list, the same way Standing walks the top one, and keeps the last link
    // found.
    CKvwGSLink* made = nullptr;
    auto* end = static_cast<IMObject*>(group->Msg(MSG_DbSLEnd, nullptr));
    for (auto* o = static_cast<IMObject*>(group->Msg(MSG_DbFirstSL, nullptr)); o && o != end;
         o = static_cast<IMObject*>(o->Msg(MSG_DbNextMain, nullptr)))
        if (auto* l = dynamic_cast<CKvwGSLink*>(o))
            made = l;
    ASSERT_NE(made, nullptr) << "the link is not in the group's list";
    EXPECT_EQ(made->EndPoint().x, 9);
}

// GSRECT posts the start of the new shape's label editor, which the queue
// delivers once the command has ended. Whatever became of the shape in
// between, the delivery reaches no object that is gone: the editor starts
// for a shape that still stands, and nothing starts otherwise.
enum class Meanwhile { Nothing, Undo, Deleted, DocumentReleased };

struct EditPostCase {
    const char* what;
    Meanwhile meanwhile;
    bool editorStarts;
};

void PrintTo(const EditPostCase& c, std::ostream* os)
{
    *os << c.what;
}

class EditPostRealDoc : public DiagramDoc, public ::testing::WithParamInterface<EditPostCase> {};

TEST_P(EditPostRealDoc, StartsTheEditorOfAShapeThatStillStands)
{
    // The shape's id is read before anything can take the shape away, so that deletion can be
    // checked through the index.
    const EditPostCase& c = GetParam();
    Type(u"GSRECT");
    Click(0, 0);
    Click(1, 1);
    ASSERT_FALSE(LineCommandRuns());
    IMObject* shape = ShapeNo(0);
    ASSERT_NE(shape, nullptr);
    const uint32_t id = MsgU32(shape->Msg(MSG_DbId, nullptr));
    switch (c.meanwhile) {
    case Meanwhile::Nothing: break;
    case Meanwhile::Undo: Type(u"UNDO"); break;
    case Meanwhile::Deleted:
        // Out of its list and let go: the document holds it no more.
        shape->Msg(MSG_DbRemove, nullptr);
        shape->Release();
        ASSERT_EQ(real->Msg(MSG_IndexGet, MsgParm(id)), nullptr) << "the shape outlived its deletion";
        break;
    case Meanwhile::DocumentReleased:
        // The pointer is cleared along with the release, so nothing later reaches the released
        // document through `real`.
        real->Release();
        real = nullptr;
        break;
    }
    // The posted editor start is delivered only now, after whatever the case did in between. An
    // editor must exist exactly when the shape still stands.
    queue.Deliver();
    EXPECT_EQ(pgp[hTxEdit] != nullptr, c.editorStarts);
}

const EditPostCase kEditPostCases[] = {
    {"the shape stands: its editor starts", Meanwhile::Nothing, true},
    {"UNDO took the shape back: no editor", Meanwhile::Undo, false},
    {"the shape was deleted: no editor", Meanwhile::Deleted, false},
    {"the document was released: no editor", Meanwhile::DocumentReleased, false},
};
INSTANTIATE_TEST_SUITE_P(EditorPost, EditPostRealDoc, ::testing::ValuesIn(kEditPostCases));

// PASTEOBJ: the clipboard as the window manager gives it, pasted at a click.
struct PasteCase {
    const char* what;
    const char16_t* url;    // MSG_WinMgrPasteURL, or null
    const char16_t* text;   // MSG_WinMgrPasteText, or null
    bool image;             // MSG_WinMgrPasteImage gives a picture
    bool esc;               // Esc instead of the click
    uint32_t kind;          // the object made, 0 for none
    const char16_t* ptext;  // a paragraph's text
};

void PrintTo(const PasteCase& c, std::ostream* os)
{
    *os << c.what;
}

class PasteRealDoc : public DiagramDoc, public ::testing::WithParamInterface<PasteCase> {};

TEST_P(PasteRealDoc, MakesTheObjectOfTheClipboard)
{
    const PasteCase& c = GetParam();
    // The hook answers only the three paste queries: a 4 by 4 picture, a URL or text when the case
    // has one, and null otherwise. Returning false leaves every other window-manager message to
    // its default answer.
    winMgr.hook = [&c](uint32_t id, void*, void** r) {
        switch (id) {
        case MSG_WinMgrPasteImage: *r = c.image ? MakeImage(4, 4) : nullptr; return true;
        case MSG_WinMgrPasteURL: *r = c.url ? MakeStr(c.url) : nullptr; return true;
        case MSG_WinMgrPasteText: *r = c.text ? MakeStr(c.text) : nullptr; return true;
        }
        return false;
    };
    const uint32_t opBefore = OpNow();
    Type(u"PASTEOBJ");
    // Whenever an object is expected or Esc is tested, PASTEOBJ must still be running and asking
    // with text 73.
    if (c.kind || c.esc) {
        ASSERT_TRUE(LineCommandRuns());
        EXPECT_EQ(prompt.prompts.back(), std::u16string(KvwCmdsText(73)));
    }
    // pCsrPt points at a local, so it is cleared again before the test can return.
    GPOINT3D cursor{5, 6, 0};
    pgp[pCsrPt] = reinterpret_cast<IMObject*>(&cursor);
    // With an empty clipboard no command is left running, so no click is given.
    if (c.esc)
        Esc();
    else if (LineCommandRuns())
        Click(5, 6);
    pgp[pCsrPt] = nullptr;
    winMgr.hook = nullptr;
    EXPECT_FALSE(LineCommandRuns());
    const std::vector<IMObject*> made = Objects();
    // When nothing is pasted, the list must be empty and no undo step may be added.
    if (!c.kind) {
        EXPECT_TRUE(made.empty());
        EXPECT_EQ(OpNow(), opBefore) << "nothing pasted, no undo step";
        return;
    }
    // Exactly one object must stand, of the expected kind. A paragraph must also carry the pasted
    // text. The paste must add exactly one undo step.
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(MsgU32(made[0]->Msg(MSG_DbOType, nullptr)), c.kind) << std::hex;
    if (c.ptext) {
        auto* p = dynamic_cast<CKvwPText*>(made[0]);
        ASSERT_NE(p, nullptr);
        ASSERT_NE(p->Text(), nullptr);
        EXPECT_EQ(std::u16string(p->Text()->StrText()), c.ptext);
    }
    EXPECT_EQ(OpNow(), opBefore + 1);
}

const PasteCase kPasteCases[] = {
    {"text that begins with the scheme letters in capitals is a link", nullptr, u"HTTP://example.org/a", false,
     false, 0x60047, nullptr},
    {"an address on the clipboard is a link", u"https://example.org/", u"https://example.org/", false, false, 0x60047,
     nullptr},
    {"the scheme letters later in the text make a paragraph", nullptr, u"see http://example.org", false, false,
     0x60046, u"see http://example.org"},
    {"an image and text paste the image", nullptr, u"some text", true, false, 0x600DC, nullptr},
    {"Esc before the click makes nothing", nullptr, u"some text", false, true, 0, nullptr},
    {"an empty clipboard starts nothing", nullptr, nullptr, false, false, 0, nullptr},
};
INSTANTIATE_TEST_SUITE_P(Paste, PasteRealDoc, ::testing::ValuesIn(kPasteCases));

}  // namespace diagram_realdoc
