// What a drawing command trusts and asserts: only drawing objects are handed
// over, and the object it builds is still the one in slot 103 whenever it
// uses it. Either broken would give an id to, draw and keep in the drawing
// an object the command did not make.
#include <gtest/gtest.h>

#include <drawkit/cmd/CDrawCmd.h>

#include "CmdFixture.h"

namespace {

const char16_t* PointText(uint32_t)
{
    return u"Point:";
}

constexpr uint32_t kBoxPrompts[] = {1};

// A box drawn from its low corner; the high corner follows the cursor.
constexpr DrawCmdRow kBoxRow{kBoxEntityKind, MDT_PT2, u"$REQPT2", DrawCmdUndo::AtFirstObject, &PointText, kBoxPrompts};
constexpr DrawCmdMoving kBoxMoving{u"hi", 1, DrawCmdEnd::ByKey};

class BoxDrawCmd final : public CDrawCmd<GPOINT2D> {
public:
    BoxDrawCmd() : CDrawCmd(kBoxRow, &kBoxMoving) {}

protected:
    void OnPoint(const GPOINT2D&) override
    {
        if (state == 0 && MakeFirst())
            state = 1;
    }
};

using DrawCmdDeathTest = CmdFixture;

TEST_F(DrawCmdDeathTest, OnlyADrawingObjectIsHandedOver)
{
#ifdef NDEBUG
    GTEST_SKIP() << "the release configuration compiles the assertions out";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct Case {
        const char* what;
        uint32_t kind;
        bool passes;
    } cases[] = {
        {"a flat line", 0x60002, true},
        {"a line in space", 0x6000E, true},
        {"a plain tree node", DBOTYPE_OBJECT, false},
        {"a command", 0x10001, false},
        {"an object of a kind beside the drawing objects'", 0x70002, false},
    };
    for (const Case& c : cases) {
        MsgRecorder object;
        object.answers[MSG_DbOType] = MsgParm(c.kind);
        if (c.passes) {
            EXPECT_EQ(static_cast<void*>(EntityOf(&object)), static_cast<void*>(&object)) << c.what;
        } else {
            EXPECT_DEATH(EntityOf(&object), "only a drawing object") << c.what;
        }
    }
    EXPECT_DEATH(EntityOf(nullptr), "only a drawing object");
}

TEST_F(DrawCmdDeathTest, AnotherObjectInSlot103UnderTheCommandStopsIt)
{
#ifdef NDEBUG
    GTEST_SKIP() << "the release configuration compiles the assertions out";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    RegisterTestCommands();
    doc->takes.insert(kBoxEntityKind);
    doc->hook = [this](uint32_t id, void*, void** r) {
        if (id != MSG_DocMakeEnt)
            return false;
        *r = static_cast<IMObject*>(new BoxEntity(doc.get(), {}, {}));
        return true;
    };
    pgp[hCsrDoc] = doc.get();
    ASSERT_NE(StartDrawCmd<BoxDrawCmd>(), nullptr);
    static GPOINT2D corner{10, 10};
    ASSERT_NE(TestStarts::Get().request, nullptr);
    TestStarts::Get().request->Deliver(MSG_CmdGPoint2, &corner);
    IMObject* made = pgp[hCmdEnt];
    ASSERT_NE(made, nullptr);

    GPOINT3D at{20, 15, 0};
    MSGS_CmdDrawCsr move{doc.get(), doc->Engine(), &at};
    IMObject* cmd = pgp[hCurCmd];
    auto* stranger = new BoxEntity(doc.get(), {}, {});
    pgp[hCmdEnt] = stranger;
    EXPECT_DEATH(cmd->Msg(MSG_CmdDrawCsr, &move), "slot 103 holds the object the command made");
    pgp[hCmdEnt] = made;
    stranger->Release();
}

}  // namespace
