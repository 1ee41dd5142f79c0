// The box an object keeps of its last drawing: measured through a real
// extents processor when it is not valid or the tree marks it out of date,
// forgotten on a change, answered only while valid, and the early
// rejection that a processor reporting the box outside asks for.
#include "../support/KvwDocFixture.h"

#include "base/CKvwCachedExtents.h"

namespace {

class CachedExtents : public KvwDocFixture {
protected:
    void SetUp() override
    {
        KvwDocFixture::SetUp();
        // The processors measure curves by the points the shared curve
        // generator gives them.
        curve = MakeGCurve();
        obj = new KvwLine(doc, Entities());
    }
    void TearDown() override
    {
        if (curve)
            curve->Release();
        KvwDocFixture::TearDown();
    }
    // A processor that answers the outside question so.
    static void Reports(KvwRecorder& gp, bool outside) { gp.answers[MSG_GPIsBoxOutside] = MsgParmBool(outside); }
    IGCurve* curve = nullptr;
    KvwLine* obj = nullptr;
    CKvwCachedExtents cache;
    GCIR2D circle{{1.0, -2.0}, 3.0};
};

} // namespace

TEST_F(CachedExtents, NotValidUntilMeasuredThenTheBoxOfWhatWasSent)
{
    EXPECT_EQ(cache.Answer(), nullptr);
    cache.Refresh(obj, MSG_GPFillCircle2, &circle);
    auto* box = static_cast<const GEXT3REC*>(cache.Answer());
    ASSERT_NE(box, nullptr);
    EXPECT_DOUBLE_EQ(box->lo.x, -2.0);
    EXPECT_DOUBLE_EQ(box->lo.y, -5.0);
    EXPECT_DOUBLE_EQ(box->hi.x, 4.0);
    EXPECT_DOUBLE_EQ(box->hi.y, 1.0);
    EXPECT_FALSE(obj->DbIsExtInvalid());
}

TEST_F(CachedExtents, ClearedBoxIsNotAnsweredAndIsMeasuredAgain)
{
    cache.Refresh(obj, MSG_GPFillCircle2, &circle);
    cache.Clear();
    EXPECT_EQ(cache.Answer(), nullptr);
    circle.radius = 1.0;
    cache.Refresh(obj, MSG_GPFillCircle2, &circle);
    ASSERT_TRUE(cache.Valid());
    EXPECT_DOUBLE_EQ(cache.Box().hi.x, 2.0);
}

// A valid box is kept until the tree marks the object's extents out of date.
TEST_F(CachedExtents, AValidBoxIsKeptUntilTheTreeMarksItOutOfDate)
{
    cache.Refresh(obj, MSG_GPFillCircle2, &circle);
    circle.radius = 10.0;
    cache.Refresh(obj, MSG_GPFillCircle2, &circle);
    EXPECT_DOUBLE_EQ(cache.Box().hi.x, 4.0);
    obj->DbSetExtInvalid(true);
    cache.Refresh(obj, MSG_GPFillCircle2, &circle);
    EXPECT_DOUBLE_EQ(cache.Box().hi.x, 11.0);
    EXPECT_FALSE(obj->DbIsExtInvalid());
}

TEST_F(CachedExtents, MeasureOfSeveralPrimitivesTakesTheirUnion)
{
    GCIR2D other{{20.0, 0.0}, 1.0};
    cache.Refresh(obj, [&](IGeoProc* ext) {
        ext->Msg(MSG_GPCircle2, &circle);
        ext->Msg(MSG_GPCircle2, &other);
    });
    ASSERT_TRUE(cache.Valid());
    EXPECT_DOUBLE_EQ(cache.Box().lo.x, -2.0);
    EXPECT_DOUBLE_EQ(cache.Box().hi.x, 21.0);
}

// Nothing measured gives no box: the next drawing measures again.
TEST_F(CachedExtents, AnEmptyMeasureLeavesTheBoxNotValid)
{
    cache.Refresh(obj, [](IGeoProc*) {});
    EXPECT_FALSE(cache.Valid());
    EXPECT_EQ(cache.Answer(), nullptr);
}

TEST_F(CachedExtents, OutsideAsksTheProcessorOnlyForAValidBox)
{
    const struct {
        bool measured;
        bool reported;
        bool outside;
        int asked;
    } cases[] = {{false, true, false, 0}, {true, false, false, 1}, {true, true, true, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.measured << c.reported);
        CKvwCachedExtents one;
        if (c.measured)
            one.Refresh(obj, MSG_GPFillCircle2, &circle);
        KvwRecorder gp;
        Reports(gp, c.reported);
        EXPECT_EQ(one.Outside(&gp), c.outside);
        EXPECT_EQ(gp.Count(MSG_GPIsBoxOutside), c.asked);
        if (c.asked) {
            EXPECT_EQ(gp.Last(MSG_GPIsBoxOutside), &one.Box());
        }
        KvwRecorder again;
        Reports(again, c.reported);
        EXPECT_EQ(one.Admit(obj, &again, MSG_GPFillCircle2, &circle), !c.reported);
    }
}

TEST_F(CachedExtents, ACopyStartsWithTheBoxOfItsSource)
{
    cache.Refresh(obj, MSG_GPFillCircle2, &circle);
    CKvwCachedExtents copy;
    copy.CopyFrom(cache);
    ASSERT_TRUE(copy.Valid());
    EXPECT_DOUBLE_EQ(copy.Box().lo.y, -5.0);
}
