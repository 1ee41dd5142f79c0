/*
 * Tests for the data envelope IData: factories that set its kind and payload, getters that answer
 * only their matching kind, and take and set calls that hand payload ownership in and out. They
 * also cover which result and request fields survive a copy or a clear. Tracked takes whatever
 * view class the payload setter needs and counts its destructions, so each test can check when the
 * envelope releases what it holds.
 */
#include <KvCoreFixture.h>
#include <basekit/core/ObjRef.h>
#include <basekit/data/IData.h>
#include <basekit/images/IImage.h>

#include <string>

namespace {

// An object that counts its own destruction, standing in for payloads and
// the requester's objects.
// Counts its own end. It is of the view class it is handed out as.
template <class View = IMObject>
class Tracked : public View {
public:
    explicit Tracked(int* gone, DATATYPE kind = DT_IMAGE) : m_gone(gone), m_kind(kind) {}
    ~Tracked() override { ++*m_gone; }
    void* Msg(uint32_t id, void*) override
    {
        // A copy request makes a new object that shares the same counter and kind, so its end is
        // counted too.
        if (id == MSG_ObjCopy)
            return static_cast<View*>(new Tracked(m_gone, m_kind));
        // Reports the kind it was built with, so it can pass for an image or an array.
        if (id == MSG_ObjDType)
            return MsgParm(m_kind);
        return nullptr;
    }

private:
    int* m_gone;
    DATATYPE m_kind;
};

// Maps null to a marker text, so a missing string fails a comparison visibly instead of being
// dereferenced.
std::u16string Text(IStr* s)
{
    return s ? std::u16string(s->StrText()) : u"<null>";
}

class DataTest : public KvCoreFixture {};

TEST_F(DataTest, FactoriesSetKindAndPayload)
{
    ObjRef<IData> empty(MakeData());
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->DataIsData());
    EXPECT_EQ(empty->DataGetKind(), DT_NONE);
    EXPECT_EQ(empty->ObjDType(), DT_NONE);
    EXPECT_EQ(empty->DataGetCode(), 0);
    EXPECT_EQ(empty->DataGetError(), nullptr);

    ObjRef<IData> str(MakeStrData(u"hello"));
    EXPECT_EQ(str->DataGetKind(), DT_STRING);
    EXPECT_EQ(Text(str->DataGetStr()), u"hello");
    EXPECT_EQ(str->ObjDType(), DT_NONE);   // the envelope, not its payload

    IStr* own = MakeStr(u"taken");
    // When handed an IStr, the factory keeps that very object as the payload.
    ObjRef<IData> str2(MakeStrData(own));
    EXPECT_EQ(str2->DataGetStr(), own);

    const uint8_t bytes[] = {1, 2, 3, 4, 5};
    ObjRef<IData> ary(MakeAryData(bytes, sizeof bytes));
    EXPECT_EQ(ary->DataGetKind(), DT_ARRAY);
    IArray* a = ary->DataGetArray();
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->ArrayCount(), 5u);
    EXPECT_EQ(static_cast<uint8_t*>(a->ArrayData())[4], 5);

    IImage* image = MakeImage(4, 3);
    ASSERT_NE(image, nullptr);
    ObjRef<IData> img(MakeImgData(image));
    EXPECT_EQ(img->DataGetKind(), DT_IMAGE);
    EXPECT_EQ(img->DataGetImage(), image);
    // Asking image data for its array gives null rather than the image itself.
    EXPECT_EQ(img->DataGetArray(), nullptr);
}

TEST_F(DataTest, ErrorDataWithAndWithoutDetail)
{
    // Error data keeps the kind DT_NONE; the message and detail become strings, and the code is
    // stored as given.
    ObjRef<IData> both(MakeErrData(u"no host", u"lookup failed", -7));
    EXPECT_EQ(both->DataGetKind(), DT_NONE);
    EXPECT_EQ(Text(both->DataGetError()), u"no host");
    EXPECT_EQ(Text(both->DataGetDetail()), u"lookup failed");
    EXPECT_EQ(both->DataGetCode(), -7);

    ObjRef<IData> bare(MakeErrData(u"timeout", nullptr, 3));
    EXPECT_EQ(bare->DataGetDetail(), nullptr);
    EXPECT_EQ(bare->DataGetKind(), DT_NONE);
    EXPECT_EQ(bare->DataGetCode(), 3);

    // With no message, no error string is made.
    ObjRef<IData> none(MakeErrData(nullptr, nullptr, 0));
    EXPECT_EQ(none->DataGetError(), nullptr);
}

TEST_F(DataTest, GettersAnswerOnlyTheirKindAndTakeEmptiesThePayload)
{
    ObjRef<IData> d(MakeAryData(reinterpret_cast<const uint8_t*>("abc"), 3));
    IArray* a = d->DataGetArray();
    EXPECT_EQ(d->DataGetStr(), nullptr);
    EXPECT_EQ(d->DataGetImage(), nullptr);

    // Taking passes the array's reference to the caller and leaves the envelope empty, though its
    // kind stays DT_ARRAY.
    ObjRef<IArray> taken(d->DataTakeArray());
    EXPECT_EQ(taken.Get(), a);
    EXPECT_EQ(d->DataGetArray(), nullptr);
    EXPECT_EQ(d->DataGetKind(), DT_ARRAY);

    // A take of the wrong kind empties the payload too and answers nothing;
    // the payload is not lost but released.
    int gone = 0;
    d->DataSetImage(new Tracked<IImage>(&gone));
    EXPECT_EQ(d->DataTakeStr(), nullptr);
    // One destruction shows the image was released by the take of the wrong kind.
    EXPECT_EQ(gone, 1);
    EXPECT_EQ(d->DataGetImage(), nullptr);
    EXPECT_EQ(d->DataGetKind(), DT_IMAGE);
}

TEST_F(DataTest, SettingANewPayloadReleasesTheOldAndChangesTheKind)
{
    int gone = 0;
    ObjRef<IData> d(MakeData());
    d->DataSetArray(new Tracked<IArray>(&gone, DT_ARRAY));
    EXPECT_EQ(d->DataGetKind(), DT_ARRAY);
    d->DataSetStr(MakeStr(u"now text"));
    EXPECT_EQ(gone, 1);
    EXPECT_EQ(d->DataGetKind(), DT_STRING);
    EXPECT_EQ(Text(d->DataGetStr()), u"now text");
}

TEST_F(DataTest, WordsAnswerTheirNewValue)
{
    ObjRef<IData> d(MakeData());
    EXPECT_EQ(d->DataSetCode(-1), -1);
    EXPECT_EQ(d->DataGetCode(), -1);
    // Each setter answers the value it stored, so values across the full 32-bit unsigned range
    // come back unchanged.
    EXPECT_EQ(d->DataSetValue(0xC0A80001u), 0xC0A80001u);
    EXPECT_EQ(d->DataGetValue(), 0xC0A80001u);
    EXPECT_EQ(d->DataSetValue2(9u), 9u);
    EXPECT_EQ(d->DataGetValue2(), 9u);
    EXPECT_EQ(d->DataSetTag(7u), 7u);
    EXPECT_EQ(d->DataGetTag(), 7u);
    int record = 0;
    EXPECT_EQ(d->DataSetParm(&record), &record);
    EXPECT_EQ(d->DataGetParm(), &record);
    // An unknown id answers null.
    EXPECT_EQ(d->Msg(0x2BFF, nullptr), nullptr);
}

TEST_F(DataTest, ErrorTakesItsStringDetailCopiesIt)
{
    ObjRef<IData> d(MakeData());
    d->DataSetError(nullptr);
    // Setting a null error still leaves an empty string, not null.
    EXPECT_EQ(Text(d->DataGetError()), u"");
    d->DataSetError(u"first");
    IStr* err = MakeStr(u"second");
    // DataSetErrorStr keeps the given IStr itself, whereas DataSetDetail below stores a separate
    // copy with equal text.
    d->DataSetErrorStr(err);
    EXPECT_EQ(d->DataGetError(), err);

    ObjRef<IStr> detail(MakeStr(u"kept by caller"));
    d->DataSetDetail(detail.Get());
    EXPECT_NE(d->DataGetDetail(), detail.Get());
    EXPECT_EQ(Text(d->DataGetDetail()), u"kept by caller");
    d->DataSetDetail(nullptr);
    // As with the error, a null detail becomes an empty string.
    EXPECT_EQ(Text(d->DataGetDetail()), u"");
}

TEST_F(DataTest, CopyCarriesResultButNotTheRequestWords)
{
    int gone = 0;
    ObjRef<IData> d(MakeStrData(u"body"));
    d->DataSetError(u"partial");
    ObjRef<IStr> detail(MakeStr(u"why"));
    d->DataSetDetail(detail.Get());
    d->DataSetCode(404);
    d->DataSetValue(5);
    d->DataSetValue2(6);
    d->DataSetTag(7);
    int record = 0;
    d->DataSetParm(&record);
    d->DataSetObj(new Tracked<>(&gone));

    // The data-specific copy id and the generic one are handled the same way.
    for (uint32_t id : {uint32_t{MSG_DataCopy}, MSG_ObjCopy}) {
        ObjRef<IData> c(static_cast<IData*>(d->Msg(id, nullptr)));
        ASSERT_TRUE(c);
        EXPECT_EQ(c->DataGetKind(), DT_STRING);
        // Strings are copied as new objects with the same text. The code, value and parm carry
        // over, while the tag, value2 and the object are left at zero.
        EXPECT_NE(c->DataGetStr(), d->DataGetStr());
        EXPECT_EQ(Text(c->DataGetStr()), u"body");
        EXPECT_NE(c->DataGetError(), d->DataGetError());
        EXPECT_EQ(Text(c->DataGetError()), u"partial");
        EXPECT_EQ(Text(c->DataGetDetail()), u"why");
        EXPECT_EQ(c->DataGetCode(), 404);
        EXPECT_EQ(c->DataGetValue(), 5u);
        EXPECT_EQ(c->DataGetParm(), &record);
        EXPECT_EQ(c->DataGetTag(), 0u);
        EXPECT_EQ(c->DataGetValue2(), 0u);
        EXPECT_EQ(c->DataGetObj(), nullptr);
    }
    // The held object is neither copied into the copies nor released when they end.
    EXPECT_EQ(gone, 0);
}

TEST_F(DataTest, ClearKeepsTheRequestWordsAndObjects)
{
    int gone = 0;
    ObjRef<IData> d(MakeErrData(u"e", u"d", 12));
    d->DataSetStr(MakeStr(u"x"));
    d->DataSetTag(3);
    d->DataSetParm(MsgParm(77));
    d->DataSetValue(4);
    IMObject* obj = new Tracked<>(&gone);
    d->DataSetObj2(obj);
    d->DataClear();
    EXPECT_EQ(d->DataGetKind(), DT_NONE);
    EXPECT_EQ(d->DataGetStr(), nullptr);
    EXPECT_EQ(d->DataGetError(), nullptr);
    EXPECT_EQ(d->DataGetDetail(), nullptr);
    EXPECT_EQ(d->DataGetCode(), 0);
    EXPECT_EQ(d->DataGetTag(), 3u);
    EXPECT_EQ(d->DataGetParm(), MsgParm(77));
    EXPECT_EQ(d->DataGetValue(), 4u);
    EXPECT_EQ(d->DataGetObj2(), obj);
    // Zero shows the second object was kept, not released, by the clear.
    EXPECT_EQ(gone, 0);
}

TEST_F(DataTest, ObjectsAreReleasedWithTheDataAndWhenReplaced)
{
    int gone = 0;
    ObjRef<IData> d(MakeData());
    d->DataSetObj(new Tracked<>(&gone));
    d->DataSetObj(new Tracked<>(&gone));
    // Replacing the first object releases the one before it.
    EXPECT_EQ(gone, 1);
    d->DataSetObj2(new Tracked<>(&gone));
    IMObject* same = d->DataGetObj2();
    // Setting the object already held must not release it, or the envelope would be left holding a
    // dangling pointer.
    d->DataSetObj2(same);   // setting the held object again keeps it
    EXPECT_EQ(gone, 1);
    d.Reset();
    // Dropping the envelope releases its two held objects: 1 + 2 = 3.
    EXPECT_EQ(gone, 3);
}

} // namespace
