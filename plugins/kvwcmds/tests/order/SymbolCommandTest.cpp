// The commands that change, re-snap and gather what is drawn, and the
// symbol commands, typed into the command manager and answered as a user
// would, over the drawing plug-in's real document: the objects the drawing
// then holds, what one UNDO brings back, the prompts, dialogs and alerts.
#include <gtest/gtest.h>

#include <KvTestText.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "../support/SheetDocFixture.h"
#include "entities/geom/CKvwCir2.h"
#include "entities/geom/CKvwLine2.h"
#include "file/DefaultTables.h"
#include "entities/symbols/CKvwSymDef.h"
#include "entities/symbols/CKvwSymRef.h"

namespace {

constexpr uint32_t kCircleKind = 0x60006;

// A value request ("$REQCOLOR", "$REQINT", "$REQPT3", "$REQPICKM" …): the
// command's prompt and cursor are the command's; it keeps the start value
// it was given and ends with the answer a test gives it.
class ValueRequestDouble : public CCmd {
public:
    ValueRequestDouble() : CCmd(CMDTYPE_REQUEST)
    {
        if (hParent)
            hParent->Msg(MSG_CmdRestore, nullptr);
    }
    void* Msg(MSGDISPATCH) override
    {
        if ((MSGID & MSGC_MASK) == MSGC_DBOBJ)
            return MSGFWDBASE(CDbObject, MSGID);
        switch (MSGID) {
        case MSG_CmdIsRequest: return IM_RTN_TRUE;
        case MSG_CmdReqColorInit:
            if (MPPTR)
                initColor = *static_cast<const MSGS_EntSetColor*>(MPPTR);
            initGiven = true;
            return nullptr;
        case MSG_CmdReqStyleInit:
            initId = MsgU32(MPPTR);
            initGiven = true;
            return nullptr;
        // Esc and an empty Enter end the request and tell the command so,
        // as the value requests do.
        case MSG_CmdAbort:
        case MSG_CmdBreak: Give(MSGID, nullptr); return nullptr;
        case MSG_CmdRestore:
        case MSG_CmdDrawCsr: return hParent ? hParent->Msg(MSGID, MPPTR) : nullptr;
        }
        if ((MSGID & MSGC_MASK) == MSGC_CMD)
            return MSGFWDBASE(CCmd, MSGID);
        return nullptr;
    }
    void Give(uint32_t msg, void* value)
    {
        nResultMsg = msg;
        pResult = value;
        Release();
    }
    MSGS_EntSetColor initColor{};
    uint32_t initId = 0;
    bool initGiven = false;
};

IMObject* StartValueRequest()
{
    return new ValueRequestDouble();
}

class SymbolCommands : public SheetDocFixture {
protected:
    void SetUp() override
    {
        SheetDocFixture::SetUp();
        if (!pgp[hMetadata]) {
            Install(hMetadata, MakeMetadata());
        }
        auto* mgr = GPObj<ICmdMgr>(hCmdMgr);
        for (const char16_t* name : {u"$REQCOLOR", u"$REQLSTYLE", u"$REQFSTYLE", u"$REQLAYER", u"$REQINT", u"$REQPT3",
                                     u"$REQPICKM", u"$REQWIN2", u"$REQDBL", u"$REQBRNG"})
            mgr->CmdMgrRegister(name, &StartValueRequest);
        common = Current();
    }

    ValueRequestDouble* Request() { return dynamic_cast<ValueRequestDouble*>(pgp[hCurCmd]); }
    void Answer(uint32_t msg, void* value)
    {
        ValueRequestDouble* r = Request();
        ASSERT_NE(r, nullptr) << "no value request is waiting";
        r->Give(msg, value);
    }
    void Click(double x, double y)
    {
        GPOINT3D p{x, y, 0};
        Answer(MSG_CmdGPoint3, &p);
    }
    // The objects picked with the many-objects request: marked selected.
    void PickMany(const std::vector<IMObject*>& objects)
    {
        for (IMObject* o : objects)
            static_cast<IDbObject*>(o)->DbSetSelected(true);
        Answer(MSG_CmdSelected, MsgParm(objects.size()));
    }
    CKvwLine2* LineAt(double x1, double y1, double x2, double y2)
    {
        auto* l = dynamic_cast<CKvwLine2*>(Line(common));
        EXPECT_NE(l, nullptr);
        GPOINT2D a{x1, y1}, b{x2, y2};
        MDMObjSetData(l, u"p1", &a, MDT_PT2);
        MDMObjSetData(l, u"p2", &b, MDT_PT2);
        return l;
    }
    CKvwCir2* Circle()
    {
        MSGS_DocMakeEnt make{kCircleKind, common};
        auto* c = static_cast<CKvwCir2*>(drawing->Msg(MSG_DocMakeEnt, &make));
        drawing->Msg(MSG_DocAssignId, c);
        return c;
    }
    IMObject* Definitions() { return drawing->DocGetSymDefList(); }
    CKvwSymDef* Definition(const char16_t* name)
    {
        ObjRef<IStr> n(MakeStr(name));
        return dynamic_cast<CKvwSymDef*>(static_cast<IMObject*>(drawing->Msg(MSG_DocFindSymDef, n.Get())));
    }
    // A definition made as SYMDEF makes it: the lines become its content.
    CKvwSymDef* Define(const char16_t* name, std::vector<std::vector<double>> lines, GPOINT3D base = {})
    {
        std::vector<IMObject*> made;
        for (const auto& l : lines)
            made.push_back(LineAt(l[0], l[1], l[2], l[3]));
        Type(u"SYMDEF");
        Type(name);
        Click(base.x, base.y);
        PickMany(made);
        EXPECT_TRUE(AtRest());
        return Definition(name);
    }
    std::vector<CKvwSymRef*> References()
    {
        std::vector<CKvwSymRef*> out;
        for (IMObject* list : {Entities(), common})
            for (IMObject* o : Children(list))
                if (auto* r = dynamic_cast<CKvwSymRef*>(o))
                    out.push_back(r);
        return out;
    }
    static GEXT3REC Extents(IMObject* o)
    {
        ObjRef<IGeoProc> ext(MakeGExtents());
        o->Msg(MSG_EntDraw, ext.Get());
        const auto* box = static_cast<const GEXT3REC*>(ext->Msg(MSG_GPGetExtents, nullptr));
        return box ? *box : GEXT3REC{};
    }
    static uint32_t Prop(IMObject* o, uint32_t which)
    {
        return static_cast<uint32_t*>(o->Msg(MSG_EntGetProps, nullptr))[which];
    }
    static const MSGS_FStyleFillRec* Fill(IMObject* o)
    {
        return static_cast<const MSGS_FStyleFillRec*>(o->Msg(MSG_FStyleGetFillRec, nullptr));
    }
    static bool Selected(IMObject* o) { return static_cast<IDbObject*>(o)->DbIsSelected(); }

    IMObject* common = nullptr;
};

// ---- property changes --------------------------------------------------------

struct ChangeCase {
    const char* what;
    const char16_t* command;
    uint32_t answerMsg;
    uint32_t value;
    // Where the value lands: a property word, else the fill record.
    int32_t propWord;       // ENTPROP_*, or -1 for the fill record
    bool fillColor;         // in the fill record: the colour, else the style id
};

class ChangeCommands : public SymbolCommands, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(ChangeCommands, ReplaceEveryPickedObjectInOneUndoStep)
{
    const ChangeCase& c = GetParam();
    IMObject* line = LineAt(0, 0, 10, 0);
    IMObject* circle = Circle();
    const uint32_t lineId = IdOf(line), circleId = IdOf(circle);
    const uint32_t lineProps[2] = {Prop(line, ENTPROP_COLOR), Prop(line, ENTPROP_LAYER)};
    const MSGS_FStyleFillRec circleFill = *Fill(circle);
    Type(c.command);
    EXPECT_EQ(LastPrompt(), Text(KvwCmdsText(39)));
    PickObjects({line, circle});
    Answer(c.answerMsg, MsgParm(c.value));
    EXPECT_TRUE(AtRest());
    const auto now = Children(common);
    ASSERT_EQ(now.size(), 2u);
    // Both are copies in the objects' places, with their ids.
    EXPECT_NE(now[0], line);
    EXPECT_NE(now[1], circle);
    EXPECT_EQ(IdOf(now[0]), lineId);
    EXPECT_EQ(IdOf(now[1]), circleId);
    for (IMObject* copy : now) {
        if (c.propWord >= 0) {
            EXPECT_EQ(Prop(copy, static_cast<uint32_t>(c.propWord)), c.value) << c.what;
        }
    }
    if (c.propWord < 0) {
        // Only the circle keeps a fill; the line is replaced unchanged.
        const MSGS_FStyleFillRec* f = Fill(now[1]);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(c.fillColor ? f->color : f->styleId, c.value);
        EXPECT_EQ(Fill(now[0]), nullptr);
        EXPECT_EQ(Prop(now[0], ENTPROP_COLOR), lineProps[0]);
    }
    Type(u"UNDO");
    EXPECT_EQ(Children(common), (std::vector<IMObject*>{line, circle}));
    EXPECT_EQ(Prop(line, ENTPROP_COLOR), lineProps[0]);
    EXPECT_EQ(Prop(line, ENTPROP_LAYER), lineProps[1]);
    EXPECT_EQ(Fill(circle)->color, circleFill.color);
    EXPECT_EQ(Fill(circle)->styleId, circleFill.styleId);
}

const ChangeCase kChangeCases[] = {
    {"CHANGELC writes the line colour", u"CHANGELC", MSG_CmdColor, 0x00123456, ENTPROP_COLOR, false},
    {"CHANGEFC writes the fill colour of filled objects only", u"CHANGEFC", MSG_CmdColor, 0x00654321, -1, true},
    {"CHANGELS writes the line style", u"CHANGELS", MSG_CmdLStyle, 2003, ENTPROP_LSTYLE, false},
    {"CHANGEFS writes the fill style of filled objects only", u"CHANGEFS", MSG_CmdFStyle, 3004, -1, false},
    {"CHANGELYR writes the layer", u"CHANGELYR", MSG_CmdLayer, 1005, ENTPROP_LAYER, false},
    {"CHANGELW writes the line weight", u"CHANGELW", MSG_CmdInt, 7, ENTPROP_WEIGHT, false},
    {"CHANGELW 0 gives every object the weight 0", u"CHANGELW", MSG_CmdInt, 0, ENTPROP_WEIGHT, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, ChangeCommands, ::testing::ValuesIn(kChangeCases),
                         [](const ::testing::TestParamInfo<ChangeCase>& i) { return "Case" + std::to_string(i.index); });

// The value request starts at the drawing's current value of its kind, and
// the prompt asks for that kind.
TEST_F(SymbolCommands, TheValueRequestStartsAtTheCurrentValue)
{
    IMObject* line = LineAt(0, 0, 1, 0);
    const struct {
        const char16_t* command;
        uint32_t prompt;
        uint32_t current;      // the document's answer to the question
        int32_t colorKind;     // the colour request's kind, -1 for a table id
    } cases[] = {
        {u"CHANGELC", 38, MsgU32(drawing->Msg(MSG_DocGetLineColor, nullptr)), 0},
        {u"CHANGEFC", 83, MsgU32(drawing->Msg(MSG_DocGetFillColor, nullptr)), 1},
        {u"CHANGELS", 84, MsgU32(drawing->Msg(MSG_LStyleGetCurId, nullptr)), -1},
        {u"CHANGEFS", 85, MsgU32(drawing->Msg(MSG_FStyleGetCurId, nullptr)), -1},
        {u"CHANGELYR", 86, MsgU32(drawing->Msg(MSG_LayerGetCurId, nullptr)), -1},
    };
    for (const auto& c : cases) {
        Type(c.command);
        PickObjects({line});
        ValueRequestDouble* r = Request();
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(LastPrompt(), Text(KvwCmdsText(c.prompt)));
        EXPECT_TRUE(r->initGiven);
        if (c.colorKind >= 0) {
            EXPECT_EQ(r->initColor.color, c.current);
            EXPECT_EQ(r->initColor.selector, c.colorKind);
        } else {
            EXPECT_EQ(r->initId, c.current);
        }
        GPObj<ICmdMgr>(hCmdMgr)->CmdMgrKey(27);
        EXPECT_TRUE(AtRest());
    }
    Type(u"CHANGELW");
    PickObjects({line});
    EXPECT_FALSE(Request()->initGiven);
    EXPECT_EQ(LastPrompt(), Text(KvwCmdsText(89)));
}

// Esc at the value prompt: the objects are let go as they were and nothing
// is replaced.
TEST_F(SymbolCommands, EscAtTheValuePromptChangesNothing)
{
    IMObject* a = LineAt(0, 0, 1, 0);
    IMObject* b = LineAt(0, 1, 1, 1);
    const uint32_t color = Prop(a, ENTPROP_COLOR);
    Type(u"CHANGELC");
    static_cast<IDbObject*>(a)->DbSetSelected(true);
    static_cast<IDbObject*>(b)->DbSetSelected(true);
    PickObjects({a, b});
    GPObj<ICmdMgr>(hCmdMgr)->CmdMgrKey(27);
    EXPECT_TRUE(AtRest());
    EXPECT_EQ(Children(common), (std::vector<IMObject*>{a, b}));
    EXPECT_FALSE(Selected(a));
    EXPECT_FALSE(Selected(b));
    EXPECT_EQ(Prop(a, ENTPROP_COLOR), color);
}

// RESNAP: every picked object is replaced by a copy whose points are where
// the drawing's grid puts them; one UNDO brings the objects back.
TEST_F(SymbolCommands, ReSnapReplacesTheObjectsWithCopiesOnTheGrid)
{
    auto* a = LineAt(0.3, 0.4, 10.2, 5.1);
    auto* b = LineAt(-3.7, 2.2, 4.49, -1.51);
    auto* grid = static_cast<IMObject*>(drawing->Msg(MSG_GridGetCur, nullptr));
    auto snapped = [grid](GPOINT2D p) {
        if (grid)
            grid->Msg(MSG_GridSnap2, &p);
        return p;
    };
    const GLINE2D before[] = {a->Line(), b->Line()};
    Type(u"RESNAP");
    EXPECT_EQ(LastPrompt(), Text(KvwCmdsText(66)));
    PickObjects({a, b});
    EXPECT_TRUE(AtRest());
    const auto now = Children(common);
    ASSERT_EQ(now.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        auto* copy = dynamic_cast<CKvwLine2*>(now[i]);
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(now[i], i == 0 ? static_cast<IMObject*>(a) : b);
        const GPOINT2D p1 = snapped(before[i].p1), p2 = snapped(before[i].p2);
        EXPECT_EQ(copy->Line().p1.x, p1.x);
        EXPECT_EQ(copy->Line().p1.y, p1.y);
        EXPECT_EQ(copy->Line().p2.x, p2.x);
        EXPECT_EQ(copy->Line().p2.y, p2.y);
    }
    Type(u"UNDO");
    EXPECT_EQ(Children(common), (std::vector<IMObject*>{a, b}));
    EXPECT_EQ(a->Line().p1.x, 0.3);
}

// ---- gathering -----------------------------------------------------------------

// SYMDEF: the picked lines leave the drawing and become the content of a
// new definition, with their ids, in list order; its name and base point
// are the ones given. One UNDO brings the lines back and no definition.
TEST_F(SymbolCommands, SymDefMovesThePickedObjectsIntoANewDefinition)
{
    IMObject* a = LineAt(0, 0, 10, 0);
    IMObject* b = LineAt(0, 0, 0, 20);
    IMObject* c = LineAt(5, 5, 6, 6);
    const uint32_t ids[] = {IdOf(a), IdOf(b)};
    Type(u"SYMDEF");
    EXPECT_EQ(LastPrompt(), Text(KvwCmdsText(49)));
    Type(u"Door");
    EXPECT_EQ(LastPrompt(), Text(KvwCmdsText(50)));
    Click(2.5, -1);
    PickMany({b, a});
    EXPECT_TRUE(AtRest());
    CKvwSymDef* def = Definition(u"DOOR");
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(std::u16string(def->Name()), u"Door");
    EXPECT_EQ(def->Origin().x, 2.5);
    EXPECT_EQ(def->Origin().y, -1);
    const auto content = Children(def);
    ASSERT_EQ(content.size(), 2u);
    EXPECT_EQ(IdOf(content[0]), ids[0]);
    EXPECT_EQ(IdOf(content[1]), ids[1]);
    EXPECT_EQ(dynamic_cast<CKvwLine2*>(content[0])->Line().p2.x, 10) << "the objects keep their co-ordinates";
    EXPECT_EQ(Children(common), (std::vector<IMObject*>{c}));
    Type(u"UNDO");
    EXPECT_EQ(Children(common), (std::vector<IMObject*>{a, b, c}));
    EXPECT_EQ(Definition(u"Door"), nullptr);
}

// A name a definition bears already, in other letters, is asked again; a
// free name goes on to the base point, Cancel ends the command.
TEST_F(SymbolCommands, SymDefAsksAgainForANameInUse)
{
    ASSERT_NE(Define(u"Door", {{0, 0, 1, 0}}), nullptr);
    for (bool cancel : {false, true}) {
        Type(u"SYMDEF");
        Type(u"dOOR");
        IMObject* dialog = FocusedDialog();
        ASSERT_NE(dialog, nullptr) << "the name question is open";
        EXPECT_FALSE(PromptOn());
        if (cancel) {
            PressButton(dialog, 120);
            Deliver();
            EXPECT_TRUE(AtRest());
            continue;
        }
        TypeName(dialog, u"Window");
        PressEnter(dialog);
        Deliver();
        EXPECT_EQ(LastPrompt(), Text(KvwCmdsText(50)));
        IMObject* l = LineAt(3, 3, 4, 4);
        Click(0, 0);
        PickMany({l});
        EXPECT_TRUE(AtRest());
        EXPECT_NE(Definition(u"window"), nullptr);
    }
    EXPECT_EQ(Children(Definitions()).size(), 2u);
}

// ---- placing ---------------------------------------------------------------------

// Three clicks place three references of the name as typed, each its own
// undo step; Enter ends the placing, Esc takes the last placement back.
TEST_F(SymbolCommands, SymRefPlacesOneReferenceAClick)
{
    ASSERT_NE(Define(u"Door", {{10, 5, 20, 5}}, {10, 5, 0}), nullptr);
    const struct {
        uint32_t endKey;
        size_t left;
        size_t afterUndo;
    } cases[] = {{13, 3, 2}, {27, 2, 1}};
    for (const auto& c : cases) {
        const size_t before = References().size();
        Type(u"SYMREF");
        EXPECT_EQ(LastPrompt(), Text(KvwCmdsText(62)));
        Type(u"door");
        EXPECT_EQ(LastPrompt(), Text(KvwCmdsText(57)));
        for (int i = 0; i < 3; ++i)
            Click(100 + 10 * i, 100);
        GPObj<ICmdMgr>(hCmdMgr)->CmdMgrKey(c.endKey);
        EXPECT_TRUE(AtRest());
        auto refs = References();
        ASSERT_EQ(refs.size(), before + c.left);
        for (size_t i = 0; i < c.left; ++i) {
            CKvwSymRef* r = refs[before + i];
            EXPECT_EQ(std::u16string(r->Name()), u"door");
            EXPECT_EQ(r->Transform().m[3][0], 100 + 10.0 * i);
            const GEXT3REC box = Extents(r);
            EXPECT_DOUBLE_EQ(box.lo.x, 100 + 10.0 * i);
            EXPECT_DOUBLE_EQ(box.hi.x, 110 + 10.0 * i);
        }
        Type(u"UNDO");
        EXPECT_EQ(References().size(), before + c.afterUndo);
    }
}

// The outline follows the cursor as the reference will stand: the content
// drawn at the cursor equals the box of the reference then placed there.
TEST_F(SymbolCommands, TheOutlineShowsThePlacementThatIsMade)
{
    ASSERT_NE(Define(u"Door", {{10, 5, 20, 5}}, {10, 5, 0}), nullptr);
    Type(u"SYMREF");
    Type(u"Door");
    ValueRequestDouble* r = Request();
    ASSERT_NE(r, nullptr);
    GPOINT3D at{40, 30, 0};
    if (auto* tracker = static_cast<IMObject*>(r->Msg(MSG_CmdSetNotify, nullptr))) {
        r->Msg(MSG_CmdSetNotify, tracker);
        static_cast<IDynTrak*>(tracker)->DTSetPoint(&at);
    }
    ObjRef<IGeoProc> outline(MakeGExtents());
    MSGS_CmdDrawCsr csr{nullptr, outline.Get(), &at};
    pgp[hCurCmd]->Msg(MSG_CmdDrawCsr, &csr);
    const GEXT3REC drawn = *static_cast<const GEXT3REC*>(outline->Msg(MSG_GPGetExtents, nullptr));
    Click(at.x, at.y);
    Enter();
    auto refs = References();
    ASSERT_EQ(refs.size(), 1u);
    const GEXT3REC placed = Extents(refs[0]);
    EXPECT_DOUBLE_EQ(drawn.lo.x, placed.lo.x);
    EXPECT_DOUBLE_EQ(drawn.hi.x, placed.hi.x);
    EXPECT_DOUBLE_EQ(drawn.lo.y, placed.lo.y);
    EXPECT_DOUBLE_EQ(placed.lo.x, 40);
}

// SYMREFM and INSSYM ask a scale and a bearing before the placing.
TEST_F(SymbolCommands, SymRefMAsksScaleAndBearingFirst)
{
    ASSERT_NE(Define(u"Door", {{0, 0, 10, 0}}), nullptr);
    for (const char16_t* command : {u"SYMREFM", u"INSSYM"}) {
        Type(command);
        Type(u"Door");
        EXPECT_EQ(LastPrompt(), Text(KvwCmdsText(58)));
        double scale = 2;
        Answer(MSG_CmdDbl, &scale);
        EXPECT_EQ(LastPrompt(), Text(KvwCmdsText(59)));
        Enter();
        EXPECT_EQ(LastPrompt(), Text(KvwCmdsText(57)));
        Click(0, 0);
        Enter();
        EXPECT_TRUE(AtRest());
    }
    auto refs = References();
    ASSERT_EQ(refs.size(), 2u);
    for (CKvwSymRef* r : refs) {
        const GEXT3REC box = Extents(r);
        EXPECT_NEAR(box.hi.x - box.lo.x, 20, 1e-9) << "the asked scale is where the tracker starts";
    }
}

// A name no definition bears: the alert names it and nothing is placed.
TEST_F(SymbolCommands, SymRefOfAnUnknownNameShowsTheAlert)
{
    ClearAlert();
    Type(u"SYMREF");
    Type(u"Nothing");
    EXPECT_TRUE(AtRest());
    EXPECT_EQ(AlertTitle(), u"Symbol Not Defined");
    EXPECT_EQ(AlertText(), u"Nothing");
    EXPECT_TRUE(References().empty());
}

// ---- deleting, listing, laying out ------------------------------------------------

TEST_F(SymbolCommands, DelSymRefusesASymbolInUse)
{
    ASSERT_NE(Define(u"Door", {{0, 0, 1, 0}}), nullptr);
    ASSERT_NE(Define(u"Window", {{0, 0, 1, 0}}), nullptr);
    Type(u"SYMREF");
    Type(u"Door");
    Click(5, 5);
    Enter();
    const struct {
        const char16_t* name;
        bool alert;
        size_t left;
    } cases[] = {{u"DOOR", true, 2}, {u"Nothing", false, 2}, {u"window", false, 1}};
    for (const auto& c : cases) {
        ClearAlert();
        Type(u"DELSYM");
        EXPECT_EQ(LastPrompt(), Text(KvwCmdsText(51)));
        Type(c.name);
        EXPECT_TRUE(AtRest());
        EXPECT_EQ(AlertTitle() == u"Cannot delete currently-used symbol", c.alert) << KvNarrow(c.name);
        EXPECT_EQ(Children(Definitions()).size(), c.left);
    }
    EXPECT_NE(Definition(u"Door"), nullptr);
}

TEST_F(SymbolCommands, ListSymsWritesTheNamesInListOrder)
{
    ASSERT_NE(Define(u"Door", {{0, 0, 1, 0}}), nullptr);
    ASSERT_NE(Define(u"Window", {{0, 0, 1, 0}}), nullptr);
    const std::filesystem::path documents = std::filesystem::path(std::getenv("HOME")) / "Documents";
    std::filesystem::create_directories(documents);
    canvas->loaded.clear();
    Type(u"LISTSYMS");
    EXPECT_TRUE(AtRest());
    std::ifstream in(documents / "temp.txt", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string got = text.str();
    EXPECT_NE(got.find("Door\r\nWindow\r\n"), std::string::npos) << got;
    ASSERT_EQ(canvas->loaded.size(), 1u);
    EXPECT_NE(canvas->loaded[0].find(u"temp.txt"), std::u16string::npos);
}

// Five definitions over a window from (0, 0) to (10, 5): two columns, cells
// from x 0.5 and 10.5, rows from y 4.75, -0.25 and -5.25; each symbol fitted
// to 9 by 4.5 and centred in its cell.
TEST_F(SymbolCommands, LayoutSymsPlacesEverySymbolFittedInItsCell)
{
    const struct {
        const char16_t* name;
        std::vector<double> line;
        double w, h;            // the placed box
    } defs[] = {
        {u"A", {0, 0, 2, 1}, 9, 4.5},
        {u"B", {0, 0, 1, 1}, 4.5, 4.5},
        {u"C", {3, 3, 3, 8}, 0, 4.5},      // zero width: scaled by its height
        {u"D", {1, 2, 5, 2}, 9, 0},        // zero height: by its width
        {u"E", {0, 0, 4, 1}, 9, 2.25},
    };
    for (const auto& d : defs)
        ASSERT_NE(Define(d.name, {d.line}, {d.line[0], d.line[1], 0}), nullptr);
    Type(u"LAYOUTSYMS");
    EXPECT_EQ(LastPrompt(), Text(KvwCmdsText(56)));
    GWIN2 window{0, 0, 10, 5};
    Answer(MSG_CmdGWin2, &window);
    EXPECT_TRUE(AtRest());
    auto refs = References();
    ASSERT_EQ(refs.size(), 5u);
    const double cellX[] = {0.5, 10.5, 0.5, 10.5, 0.5};
    const double cellY[] = {4.75, 4.75, -0.25, -0.25, -5.25};
    for (size_t i = 0; i < 5; ++i) {
        const GEXT3REC box = Extents(refs[i]);
        EXPECT_NEAR(box.hi.x - box.lo.x, defs[i].w, 1e-9) << i;
        EXPECT_NEAR(box.hi.y - box.lo.y, defs[i].h, 1e-9) << i;
        EXPECT_NEAR((box.lo.x + box.hi.x) / 2, cellX[i] + 4.5, 1e-9) << i;
        EXPECT_NEAR((box.lo.y + box.hi.y) / 2, cellY[i] - 2.25, 1e-9) << i;
    }
    Type(u"UNDO");
    EXPECT_TRUE(References().empty());
}

// ---- a drawing without symbols --------------------------------------------------------

// The drawing, refusing symbol definitions and references when told to.
class NoSymbolsFile final : public CKvwFile {
public:
    bool refuseSymbols = false;
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_DocHasEntKind && refuseSymbols && (MsgU32(parm) == 0x6000B || MsgU32(parm) == 0x6000C))
            return nullptr;
        return CKvwFile::Msg(id, parm);
    }
};

class SymbollessDrawing : public SymbolCommands {
protected:
    void SetUp() override
    {
        SymbolCommands::SetUp();
        // The fixture's drawing gives way to one that can refuse symbols.
        drawing->Release();
        noSymbols = new NoSymbolsFile();
        drawing = noSymbols;
        SetUpNewDrawing(drawing);
        canvas->Release();
        canvas = new CanvasDouble(drawing);
        pgp[hDocMgr] = canvas;
        pgp[hCsrDoc] = drawing;
        common = Current();
    }
    NoSymbolsFile* noSymbols = nullptr;
};

// A drawing that takes no symbols: SYMDEF shows the refusal once the
// objects are picked and changes nothing; SYMREF refuses at the first
// point; LAYOUTSYMS does not start.
TEST_F(SymbollessDrawing, ADrawingWithoutSymbolsRefusesThem)
{
    ASSERT_NE(Define(u"Door", {{0, 0, 1, 0}}), nullptr);
    noSymbols->refuseSymbols = true;
    IMObject* a = LineAt(0, 0, 1, 0);
    ClearAlert();
    Type(u"SYMDEF");
    Type(u"Window");
    Click(0, 0);
    PickMany({a});
    EXPECT_TRUE(AtRest());
    EXPECT_EQ(AlertText(), Text(RscText(kRscCannotCreateEnt)));
    EXPECT_EQ(Definition(u"Window"), nullptr);
    EXPECT_EQ(Children(common).back(), a);
    ClearAlert();
    Type(u"SYMREF");
    Type(u"Door");
    Click(5, 5);
    EXPECT_TRUE(AtRest());
    EXPECT_EQ(AlertText(), Text(RscText(kRscCannotCreateEnt)));
    EXPECT_TRUE(References().empty());
    Type(u"LAYOUTSYMS");
    EXPECT_TRUE(AtRest());
    EXPECT_TRUE(References().empty());
}

// GROUP and MPOLY on three lines: one new group or multi-polygon holds
// three copies with the lines' ids, in list order; one UNDO shows the lines
// again and no object.
TEST_F(SymbolCommands, GatheringKeepsTheIdsInOneUndoStep)
{
    for (uint32_t kind : {0x6000Au, 0x6000Du}) {
        const std::vector<IMObject*> before = Children(common);
        IMObject* a = LineAt(0, 0, 1, 0);
        IMObject* b = LineAt(0, 1, 1, 1);
        IMObject* c = LineAt(0, 2, 1, 2);
        const std::vector<uint32_t> ids{IdOf(a), IdOf(b), IdOf(c)};
        Type(kind == 0x6000A ? u"GROUP" : u"MPOLY");
        PickMany({c, a, b});
        EXPECT_TRUE(AtRest());
        IMObject* made = nullptr;
        for (IMObject* list : {Entities(), common})
            for (IMObject* o : Children(list))
                if (MsgU32(o->Msg(MSG_DbOType, nullptr)) == kind)
                    made = o;
        ASSERT_NE(made, nullptr);
        std::vector<uint32_t> held;
        for (IMObject* o : Children(made))
            held.push_back(IdOf(o));
        EXPECT_EQ(held, ids);
        for (IMObject* o : Children(made))
            EXPECT_FALSE(Selected(o));
        // The lines leave the sheet; a multi-polygon takes their place in it,
        // while a group goes to the drawing's own list.
        std::vector<IMObject*> gathered = before;
        if (kind == 0x6000D)
            gathered.push_back(made);
        EXPECT_EQ(Children(common), gathered);
        Type(u"UNDO");
        std::vector<IMObject*> back = before;
        back.insert(back.end(), {a, b, c});
        EXPECT_EQ(Children(common), back);
        EXPECT_TRUE(static_cast<IDbObject*>(static_cast<IMObject*>(made))->DbIsErased());
    }
}

}  // namespace
