// The control base: where a location rule puts a control, which control a
// point hits, and the answers of the base itself.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <vector>

#include <basekit.h>

#include "KvCoreFixture.h"
#include "panekit/controls/CControl.h"
#include "panekit/render/IDraw.h"

namespace {

// A draw context that answers only its line height.
class LineHeight : public IMObject {
public:
    void* Msg(uint32_t id, void*) override { return id == MSG_DrawGetLineHeight ? MsgParm(16) : nullptr; }
};

struct Node : CControl {
    Node(IMObject* parent, uint32_t type, float x1, float y1, float x2, float y2, int32_t size) : CControl(parent, 0)
    {
        CTRLLOC loc{int32_t(type), x1, y1, x2, y2, size};
        Msg(MSG_CtlSetLoc, &loc);
    }
};

bool Same(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

} // namespace

class Control : public KvCoreFixture {
protected:
    void SetUp() override
    {
        KvCoreFixture::SetUp();
        root = new Node(nullptr, CTRLLOC_ALL, 0, 0, 0, 0, 0);
    }
    void TearDown() override
    {
        root->Release();
        KvCoreFixture::TearDown();
    }
    Node* root = nullptr;
};

TEST_F(Control, LocationRulesPlaceTheControl)
{
    RECT inner{0, 0, 549, 375};
    root->Msg(MSG_CtlLocate, &inner);
    const struct Case {
        const char* what;
        uint32_t type;
        float x1, y1, x2, y2;
        int32_t size;
        RECT area;
        RECT want;
        RECT areaAfter;
    } cases[] = {
        {"left strip", CTRLLOC_LEFT, 0, 0, 0, 0, 30, {0, 0, 199, 99}, {0, 0, 30, 99}, {31, 0, 199, 99}},
        {"top strip", CTRLLOC_TOP, 0, 0, 0, 0, 20, {0, 0, 199, 99}, {0, 0, 199, 20}, {0, 21, 199, 99}},
        {"right strip", CTRLLOC_RIGHT, 0, 0, 0, 0, 30, {0, 0, 199, 99}, {169, 0, 199, 99}, {0, 0, 168, 99}},
        {"bottom strip", CTRLLOC_BOTTOM, 0, 0, 0, 0, 10, {0, 0, 199, 99}, {0, 89, 199, 99}, {0, 0, 199, 88}},
        {"parent offsets", CTRLLOC_PARENT, 10, 35, -10, 59, 0, {0, 0, 9, 9}, {10, 35, 539, 59}, {0, 0, 9, 9}},
        {"x1 -1 from x2 and the size", CTRLLOC_PARENT, -1.0f, 0, 100, 10, 20, {}, {80, 0, 100, 10}, {}},
        {"x2 -1 from x1 and the size", CTRLLOC_PARENT, 10, 0, -1.0f, 10, 20, {}, {10, 0, 30, 10}, {}},
        {"centred and too wide", CTRLLOC_CENTERED, 0, 0, 300, 50, 0, {0, 0, 200, 100}, {0, 25, 200, 75},
         {0, 0, 200, 100}},
        {"scaled", CTRLLOC_SCALED, 0, 0, 5000, 10000, 0, {0, 0, 400, 300}, {0, 0, 200, 300}, {0, 0, 400, 300}},
        {"window coordinates", CTRLLOC_WINDOW, 5, 6, -9, -1.0f, 4, {}, {5, 6, 540, 10}, {}},
        {"relative to the area", CTRLLOC_ARECT, 5, 5, -5, -5, 0, {10, 10, 110, 60}, {15, 15, 105, 55},
         {10, 10, 110, 60}},
    };
    for (const Case& c : cases) {
        auto* n = new Node(root, c.type, c.x1, c.y1, c.x2, c.y2, c.size);
        RECT area = c.area;
        n->Msg(MSG_CtlLocate, &area);
        const RECT got = *static_cast<RECT*>(n->Msg(MSG_CtlGetRect, nullptr));
        EXPECT_TRUE(Same(got, c.want)) << c.what << ": " << got.left << "," << got.top << "," << got.right << ","
                                       << got.bottom;
        EXPECT_TRUE(Same(area, c.areaAfter)) << c.what << " leaves the area " << area.left << "," << area.top
                                             << "," << area.right << "," << area.bottom;
        n->Release();
    }
}

TEST_F(Control, AStripWithoutASizeTakesTheFontsLineHeight)
{
    LineHeight draw;
    auto* n = new Node(root, CTRLLOC_LEFT, 0, 0, 0, 0, 0);
    RECT area{0, 0, 199, 99};
    n->Msg(MSG_CtlLocate, &area);
    EXPECT_EQ(static_cast<RECT*>(n->Msg(MSG_CtlGetRect, nullptr))->right, 20) << "20 without a draw context";
    n->Msg(MSG_CtlSetDraw, &draw);
    area = RECT{0, 0, 199, 99};
    n->Msg(MSG_CtlLocate, &area);
    EXPECT_EQ(static_cast<RECT*>(n->Msg(MSG_CtlGetRect, nullptr))->right, 25) << "line height 16 + 9";
    n->Release();
}

TEST_F(Control, DockedSiblingsShareTheAreaAndTheLaterOneIsHitFirst)
{
    auto* a = new Node(root, CTRLLOC_LEFT, 0, 0, 0, 0, 30);
    auto* b = new Node(root, CTRLLOC_LEFT, 0, 0, 0, 0, 30);
    auto* over = new Node(root, CTRLLOC_WINDOW, 0, 0, 199, 99, 0);
    RECT area{0, 0, 199, 99};
    root->Msg(MSG_CtlResize, &area);
    EXPECT_EQ(static_cast<RECT*>(b->Msg(MSG_CtlGetRect, nullptr))->left, 31);
    MSGS_CtlFindXY at{40, 10};
    EXPECT_EQ(root->Msg(MSG_CtlFindXY, &at), static_cast<IControl*>(over)) << "the last child lies on top";
    over->Msg(MSG_CtlShow, MsgParmBool(false));
    EXPECT_EQ(root->Msg(MSG_CtlFindXY, &at), static_cast<IControl*>(b));
    MSGS_CtlFindXY edge{30, 10};
    EXPECT_EQ(root->Msg(MSG_CtlFindXY, &edge), static_cast<IControl*>(root))
        << "the right edge is outside a control";
    root->Msg(MSG_CtlShow, MsgParmBool(false));
    EXPECT_EQ(root->Msg(MSG_CtlFindXY, &at), nullptr) << "a hidden parent is never hit";
    a->Release();
    b->Release();
    over->Release();
}

namespace {

// A control placed at a given rectangle.
struct Placed : CControl {
    Placed(IMObject* parent, RECT r) : CControl(parent, 0) { SetRect(r); }
    void Place(RECT r) { SetRect(r); }
    bool Shown() const { return m_shown != 0; }
};

// A control that answers the hit test by its own rule: hit anywhere in the
// strip x < 20, whatever its rectangle.
struct OwnHit : CControl {
    OwnHit(IMObject* parent, RECT r) : CControl(parent, 0)
    {
        SetRect(r);
        SetOwnHitTest();
    }
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_CtlFindXY)
            return static_cast<MSGS_CtlFindXY*>(parm)->x < 20 ? static_cast<IControl*>(this) : nullptr;
        return CControl::Msg(id, parm);
    }
};

// A tree node that is not a control but answers the hit test: it names
// `answer` along the bottom row y >= 95.
struct NotAControl : CDbObject {
    NotAControl(IMObject* parent, IControl* answer) : CDbObject(parent, 0), answer(answer) {}
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_CtlFindXY)
            return static_cast<MSGS_CtlFindXY*>(parm)->y >= 95 ? answer : nullptr;
        return CDbObject::Msg(id, parm);
    }
    IControl* answer;
};

bool HoldsPoint(IControl* c, int32_t x, int32_t y)
{
    const RECT& r = *static_cast<RECT*>(c->Msg(MSG_CtlGetRect, nullptr));
    return r.left <= x && x < r.right && r.top <= y && y < r.bottom;
}

// The hit test as defined, asking every child by message: a hidden control
// answers 0; the children are asked last to first, the first answer wins;
// else the control itself when it holds the point. Controls that answer by
// their own rule and other objects are asked for their answer.
void* AskEveryChild(IMObject* o, int32_t x, int32_t y)
{
    auto* c = dynamic_cast<IControl*>(o);
    if (!c || dynamic_cast<OwnHit*>(o)) {
        MSGS_CtlFindXY at{x, y};
        return o->Msg(MSG_CtlFindXY, &at);
    }
    auto* placed = dynamic_cast<Placed*>(o);   // the root stays shown
    if (placed && !placed->Shown())
        return nullptr;
    std::vector<IDbObject*> children;
    IDbObject* end = c->DbSLEnd();
    for (IDbObject* k = c->DbFirstSL(); k && k != end; k = k->DbNextMain())
        children.push_back(k);
    for (auto k = children.rbegin(); k != children.rend(); ++k)
        if (void* hit = AskEveryChild(*k, x, y))
            return hit;
    return HoldsPoint(c, x, y) ? static_cast<IControl*>(c) : nullptr;
}

} // namespace

// Children that leave the hit test to the base are read without a message;
// the answers stay those of asking every child: hidden children, children
// of children lying outside their parent, a control with its own rule and a
// node that is not a control.
TEST_F(Control, HitTestAnswersAsAskingEveryChild)
{
    const RECT whole{0, 0, 200, 100};
    root->Msg(MSG_CtlLocate, const_cast<RECT*>(&whole));
    auto* a = new Placed(root, RECT{10, 10, 60, 50});
    auto* hidden = new Placed(root, RECT{40, 20, 90, 60});
    hidden->Msg(MSG_CtlShow, MsgParmBool(false));
    auto* box = new Placed(root, RECT{100, 10, 150, 50});
    auto* inner = new Placed(box, RECT{110, 20, 130, 40});
    auto* stray = new Placed(box, RECT{160, 60, 190, 90});
    auto* hiddenBox = new Placed(root, RECT{0, 60, 40, 100});
    auto* underHidden = new Placed(hiddenBox, RECT{5, 65, 15, 75});
    hiddenBox->Msg(MSG_CtlShow, MsgParmBool(false));
    auto* own = new OwnHit(root, RECT{0, 0, 5, 5});
    auto* other = new NotAControl(root, a);
    auto* over = new Placed(root, RECT{50, 30, 70, 70});

    const struct Case {
        int32_t x, y;
        IMObject* want;
    } cases[] = {
        {30, 30, a},          {55, 40, over},       {45, 55, root},     {80, 40, root},
        {120, 30, inner},     {105, 15, box},       {170, 70, stray},   {10, 70, own},
        {8, 68, own},         {30, 70, root},       {150, 30, root},    {100, 96, a},
        {199, 94, root},      {200, 50, nullptr},   {-1, 5, own},       {250, 50, nullptr},
    };
    for (const Case& c : cases) {
        MSGS_CtlFindXY at{c.x, c.y};
        EXPECT_EQ(root->Msg(MSG_CtlFindXY, &at), c.want) << c.x << ", " << c.y;
    }
    for (int32_t y = -2; y <= 102; ++y)
        for (int32_t x = -2; x <= 202; ++x) {
            MSGS_CtlFindXY at{x, y};
            ASSERT_EQ(root->Msg(MSG_CtlFindXY, &at), AskEveryChild(root, x, y)) << x << ", " << y;
        }
    for (IMObject* o : std::initializer_list<IMObject*>{over, other, own, underHidden, hiddenBox, stray, inner, box,
                                                        hidden, a})
        o->Release();
}

namespace {

// Every point of the root and a margin around it answers as asking every
// child does.
void ExpectHitsAsAskingEveryChild(IMObject* root)
{
    for (int32_t y = -2; y <= 102; ++y)
        for (int32_t x = -2; x <= 202; ++x) {
            MSGS_CtlFindXY at{x, y};
            ASSERT_EQ(root->Msg(MSG_CtlFindXY, &at), AskEveryChild(root, x, y)) << x << ", " << y;
        }
}

// A control with its own rule that, when asked, moves a sibling to `to`:
// the hit test must see the sibling where it is after the question.
struct MovesWhenAsked : OwnHit {
    MovesWhenAsked(IMObject* parent, RECT r, Placed* sibling, RECT to) : OwnHit(parent, r), sibling(sibling), to(to) {}
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_CtlFindXY)
            sibling->Place(to);
        return OwnHit::Msg(id, parm);
    }
    Placed* sibling;
    RECT to;
};

} // namespace

// The parent keeps its children's rectangles for the hit test; every way
// the children change during a session leaves the answers those of asking
// every child.
TEST_F(Control, HitTestFollowsTheChildrenAsTheyChange)
{
    const RECT whole{0, 0, 200, 100};
    root->Msg(MSG_CtlLocate, const_cast<RECT*>(&whole));
    std::vector<IMObject*> owned;   // released at the end, last made first
    const auto place = [&](IMObject* parent, RECT r) {
        auto* p = new Placed(parent, r);
        owned.push_back(p);
        return p;
    };
    const auto drop = [&](IMObject* o) {
        owned.erase(std::find(owned.begin(), owned.end(), o));
        o->Release();
    };
    Placed* a = place(root, RECT{10, 10, 60, 50});
    Placed* hidden = place(root, RECT{40, 20, 90, 60});
    hidden->CtlShow(false);
    Placed* box = place(root, RECT{100, 10, 150, 50});
    Placed* inner = place(box, RECT{110, 20, 130, 40});
    Placed* stray = place(box, RECT{160, 60, 190, 90});
    Placed* over = place(root, RECT{50, 30, 70, 70});
    Placed* low = place(root, RECT{0, 80, 20, 100});
    ExpectHitsAsAskingEveryChild(root);

    IDbObject* other = nullptr;
    const struct Step {
        const char* what;
        std::function<void()> change;
    } steps[] = {
        {"moved to the top", [&] { a->DbMoveToLast(); }},
        {"moved to the bottom", [&] { over->DbMoveToFirst(); }},
        {"resized", [&] { box->Place(RECT{90, 5, 180, 70}); }},
        {"a hidden one shown", [&] { hidden->CtlShow(true); }},
        {"hidden", [&] { a->CtlShow(false); }},
        {"added", [&] { place(root, RECT{20, 20, 120, 80}); }},
        {"removed", [&] { drop(owned.back()); }},
        {"a plain child gains a child", [&] { place(a, RECT{25, 25, 35, 35}); }},
        {"a shown parent of children", [&] { a->CtlShow(true); }},
        {"inserted before a sibling", [&] { over->DbInsBefore(hidden); }},
        {"inserted after a sibling", [&] { low->DbInsAfter(box); }},
        {"taken from a container into the root", [&] { inner->DbInsNext(over); }},
        {"a container loses its last child", [&] { drop(stray); }},
        {"taken out of the tree", [&] { hidden->DbRemove(); }},
        {"a control with its own rule added", [&] { owned.push_back(new OwnHit(root, RECT{0, 0, 5, 5})); }},
        {"an object that is not a control added", [&] { other = new NotAControl(root, box); }},
        {"resized beside it", [&] { low->Place(RECT{0, 70, 30, 100}); }},
        {"the object that is not a control gone", [&] { other->Release(); }},
        {"resized after it went", [&] { low->Place(RECT{0, 60, 40, 100}); }},
        {"a child's child resized", [&] { inner->Place(RECT{120, 10, 200, 40}); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        ExpectHitsAsAskingEveryChild(root);
    }

    // A child asked by message changes a sibling below it.
    low->Place(RECT{0, 60, 20, 70});
    owned.push_back(new MovesWhenAsked(root, RECT{0, 0, 1, 1}, low, RECT{150, 80, 190, 95}));
    MSGS_CtlFindXY at{160, 90};
    EXPECT_EQ(root->Msg(MSG_CtlFindXY, &at), static_cast<IControl*>(low));
    ExpectHitsAsAskingEveryChild(root);

    while (!owned.empty())
        drop(owned.back());
}

// Counts the quit requests it gets.
class QuitCounter : public IMObject {
public:
    void* Msg(uint32_t id, void*) override
    {
        quits += id == MSG_SysQuit;
        return nullptr;
    }
    int quits = 0;
};

TEST_F(Control, BaseAnswers)
{
    auto* n = new Node(root, CTRLLOC_ALL, 0, 0, 0, 0, 0);
    EXPECT_EQ(n->Msg(MSG_CtlSetNotify, root), nullptr);
    EXPECT_EQ(n->Msg(MSG_CtlSetNotify, nullptr), root) << "the previous target comes back";
    MSGS_CtlSetColor c2{0x123, 2};
    n->Msg(MSG_CtlSetColor, &c2);
    MSGS_CtlSetColor c4{0x456, 4};
    n->Msg(MSG_CtlSetColor, &c4);
    EXPECT_EQ(MsgU32(n->Msg(MSG_CtlGetColor4, nullptr)), 0x456u);
    EXPECT_EQ(MsgU32(n->Msg(MSG_CtlIsControl, nullptr)), 1u);
    EXPECT_EQ(MsgU32(n->Msg(MSG_CtlKey, MsgParm('a'))), 0u);
    // Esc asks the system to quit and is taken.
    QuitCounter sys;
    IMObject* real = pgp[hSystem];
    pgp[hSystem] = &sys;
    EXPECT_EQ(MsgU32(n->Msg(MSG_CtlKey, MsgParm(27))), 1u);
    pgp[hSystem] = real;
    EXPECT_EQ(sys.quits, 1);
    n->Release();
}
