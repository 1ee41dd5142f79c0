// The control base: where a location rule puts a control, which control a
// point hits, and the answers of the base itself.

#include <gtest/gtest.h>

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
