// Image objects and object factories: their records in both generations
// (local copies made within bounds, kept when they do not decode), the
// turned picture's box, hit test, drawing and handles, the script line's
// quoting, and factories whose ids reach only their own children.
#include "../support/KvwDocFixture.h"

#include <DrawGen.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "entities/geom/CKvwPoint2.h"
#include "entities/KvwEntityRecord.h"
#include "entities/factory/CKvwFactory.h"
#include "entities/image/CKvwImageObj.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Geometry processor double that logs each message with its parameter, answers MSG_GPIsDraw and
// MSG_GPPointInBox from its two flags, keeps copies of the last turned and fixed-scale picture
// calls, and answers null to everything else.
class PictureGeoRecorder : public IGeoProc {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        // Logged before the switch, so Count also sees the messages it answers.
        got.push_back({id, parm});
        switch (id) {
        // A processor answering false here only measures; DrawsPictureScaleOrOutline expects the
        // outline and no picture from it.
        case MSG_GPIsDraw: return MsgParm(draw ? 1 : 0);
        // The structs are copied by value so the test can read angle, width and scale after the
        // draw has returned.
        case MSG_GPImageRot2: rot = *static_cast<MSGS_GPImageRot2*>(parm); break;
        case MSG_GPImageRec2: rec = *static_cast<MSGS_GPImageRec2*>(parm); break;
        // Every point is on a handle while onHandle is set; HandleGrabUnturns clears it to make
        // the resize check miss.
        case MSG_GPPointInBox: return MsgParm(onHandle ? 1 : 0);
        }
        return nullptr;
    }
    // The number of times `id` was logged; the tests compare it with 0 or 1.
    int Count(uint32_t id) const { return CountSent(got, id); }
    bool draw = true;
    bool onHandle = false;
    MSGS_GPImageRot2 rot{};
    MSGS_GPImageRec2 rec{};
    std::vector<std::pair<uint32_t, void*>> got;
};

// A picture of w by h pixels whose pixel i is `first + i`.
IImage* TestPicture(uint32_t w, uint32_t h, uint32_t first = 0xFF102030)
{
    // MakeImage may give null; the fill is then skipped and null returned. For a 3 by 2 picture
    // from the default, pixel values run from 0xFF102030 to 0xFF102035 in storage order.
    IImage* image = MakeImage(w, h);
    if (IMGBITS* bits = image ? image->ImgGetBits() : nullptr)
        for (uint32_t i = 0; i < w * h; ++i)
            bits->pixels[i] = first + i;
    return image;
}

// Encodes the picture as PNG in memory, copies the n bytes into a vector and frees the block
// through the system's allocator. An encoder that gives no bytes yields an empty vector, which
// ImageRecordsReadAndWriteBack asserts against.
Bytes TestPngOf(IImage* image)
{
    void* block = nullptr;
    const uint32_t n = SaveImgToMem(image, IMGFT_PNG, &block);
    Bytes out(static_cast<uint8_t*>(block), static_cast<uint8_t*>(block) + n);
    // The bytes are already copied, so the block can go; it is freed only when one was handed
    // back.
    if (block)
        KvSystem()->SysFree(block);
    return out;
}

// Pixels in storage order from `pixels` to `end`; a null picture or one without bits gives an
// empty vector, so a missing picture compares equal to another missing one.
std::vector<uint32_t> TestPixels(IImage* image)
{
    IMGBITS* bits = image ? image->ImgGetBits() : nullptr;
    return bits ? std::vector<uint32_t>(bits->pixels, bits->end) : std::vector<uint32_t>{};
}

// Installs a fresh metadata object for each test and releases it after.
class ImagesAndFactories : public KvwDocFixture {
protected:
    void SetUp() override
    {
        KvwDocFixture::SetUp();
        pgp[hMetadata] = MakeMetadata();
    }
    void TearDown() override
    {
        if (pgp[hMetadata])
            pgp[hMetadata]->Release();
        pgp[hMetadata] = nullptr;
        // FactoryMakesCopiesOfItsOwnChildOnly points this slot at a local point that dies with the
        // test body, so it is cleared here.
        pgp[pCsrPt] = nullptr;
        KvwDocFixture::TearDown();
    }
    // Builds a one-object drawing of the given version and cuts out the bytes of its only frame,
    // the record as an object reads it. If the generator lists other than one frame, the
    // expectation fails and an empty record is returned.
    static Bytes Framed(uint32_t version, uint32_t type, const Bytes& body)
    {
        kvdrawgen::DrawingGen g(version);
        g.Object(type, 5, body);
        Bytes file = g.File();
        auto frames = kvdrawgen::ListFrames(file);
        EXPECT_EQ(frames.size(), 1u);
        // Guards frames[0] against an empty list.
        if (frames.empty())
            return {};
        return Bytes(file.begin() + static_cast<ptrdiff_t>(frames[0].offset),
                     file.begin() + static_cast<ptrdiff_t>(frames[0].offset + frames[0].length));
    }
    // Accepted when the object answers null to MSG_DocReadRec; a refused record gives false.
    static bool Read(IMObject* o, const Bytes& rec, uint32_t version)
    {
        MSGS_DocReadRec r{rec.data(), version, nullptr};
        return o->Msg(MSG_DocReadRec, &r) == nullptr;
    }
    // Sizes a buffer as the object's own record size plus its properties' size for the version,
    // writes into it, and expects the writer to return a pointer just past the end, so writing
    // more or less than announced fails.
    static Bytes Record(IMObject* o, uint32_t version)
    {
        const int32_t own = MsgI32(o->Msg(MSG_DocRecSize, MsgParm(version)));
        // A negative size would wrap in the cast below; this flags it first.
        EXPECT_GE(own, 0);
        const uint32_t size = static_cast<uint32_t>(own) + MsgU32(o->Msg(MSG_EntPropsSize, MsgParm(version)));
        Bytes b(size, 0);
        MSGS_DocWriteRec w{b.data(), version};
        EXPECT_EQ(static_cast<uint8_t*>(o->Msg(MSG_DocWriteRec, &w)), b.data() + size);
        return b;
    }
    // The last n bytes of the record, where the generator's body ends up; n must not exceed the
    // record's size.
    static Bytes Tail(const Bytes& rec, size_t n) { return Bytes(rec.end() - static_cast<ptrdiff_t>(n), rec.end()); }
    CKvwImageObj* NewImage() { return static_cast<CKvwImageObj*>(MakeKvwImageObj(doc, Entities())); }
    // dynamic_cast gives null when the made object is not an image object; callers assert on it.
    CKvwImageObj* FromPicture(IImage* image, GPOINT3D at = {1, 1, 0}, IStr* name = nullptr)
    {
        return dynamic_cast<CKvwImageObj*>(MakeImageObjFromFile(doc, &at, image, name, nullptr));
    }
    // The database id, 0 before one is assigned; PictureBoxTurnsAndPicks expects the dropped
    // picture to have one.
    uint32_t IdOf(IMObject* o) { return MsgU32(o->Msg(MSG_DbId, nullptr)); }
};

} // namespace

TEST_F(ImagesAndFactories, MadeByKindTheyAnswerTypeAndMenu)
{
    const struct {
        uint32_t kind, type, menu;
    } cases[] = {{0x600DC, 220, 122}, {0x600E1, 225, 101}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // Each row: the kind code sent, and the entity type and menu code the made object must
        // answer.
        MSGS_DocMakeEnt make{c.kind, nullptr};
        auto* o = static_cast<IMObject*>(doc->Msg(MSG_DocMakeEnt, &make));
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(MsgU32(o->Msg(MSG_DbOType, nullptr)), c.kind);
        EXPECT_EQ(MsgU32(o->Msg(MSG_EntType, nullptr)), c.type);
        EXPECT_EQ(MsgU32(o->Msg(MSG_EntKindCode, nullptr)), c.menu);
    }
}

// Each stored form of the picture, in both text widths: what is read, and
// what is written back (a picture as PNG, a copy that does not decode as
// it was, no copy as the kind byte 0).
TEST_F(ImagesAndFactories, ImageRecordsReadAndWriteBack)
{
    // Six pixels of 4 bytes each make the 24 byte size the valid raw and PNG cases carry.
    ObjRef<IImage> pic(TestPicture(3, 2));
    const Bytes png = TestPngOf(pic.Get());
    ASSERT_FALSE(png.empty());
    Bytes raw;
    // Each pixel lowest byte first: 0xFF102030 becomes 30 20 10 FF.
    for (uint32_t p : TestPixels(pic.Get()))
        for (int k = 0; k < 4; ++k)
            raw.push_back(static_cast<uint8_t>(p >> (8 * k)));
    // Generator fields for one case; every case expects a width of 2 units, and the height then
    // follows the picture, 2·2/3 for 3 by 2 pixels.
    auto with = [](uint8_t kind, uint32_t size, uint32_t w, uint32_t h, Bytes copy, bool endsAfterName = false) {
        kvdrawgen::ImageFields f;
        f.x = 1;
        f.rx = 2;
        f.endsAfterName = endsAfterName;
        f.copyKind = kind;
        f.size = size;
        f.width = w;
        f.height = h;
        f.copy = std::move(copy);
        return f;
    };
    // Half a PNG, which does not decode; the case expects the copy kept as read.
    Bytes cutPng(png.begin(), png.begin() + static_cast<ptrdiff_t>(png.size() / 2));
    // picture: the copy decoded; local: the object says it holds a copy; keptAsRead: the body is
    // written back byte for byte. The wrapping case has 0x10000·0x10000 pixels, 2^32, which in 32
    // bits is 0, matching its size of 0, and still expects no picture.
    const struct {
        const char* name;
        kvdrawgen::ImageFields f;
        bool picture, local, keptAsRead;
    } cases[] = {
        {"no copy", with(0, 0, 0, 0, {}), false, false, true},
        {"ends after its name", with(0, 0, 0, 0, {}, true), false, false, false},
        {"png copy", with(2, 24, 3, 2, png), true, true, false},
        {"raw copy", with(1, 24, 3, 2, raw), true, true, false},
        {"raw size mismatch", with(1, 20, 3, 2, raw), false, true, true},
        {"raw size past the record", with(1, 28, 3, 2, raw), false, true, true},
        {"raw size that wraps", with(1, 0, 0x10000, 0x10000, raw), false, true, true},
        {"truncated png", with(2, 24, 3, 2, cutPng), false, true, true},
        {"unknown kind", with(7, 24, 3, 2, raw), false, true, true},
    };
    for (uint32_t version : {35u, 49u}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " v" + std::to_string(version));
            const Bytes body = kvdrawgen::ImageBody(version, c.f, "pic.png");
            CKvwImageObj* o = NewImage();
            ASSERT_TRUE(Read(o, Framed(version, kvdrawgen::kImageType, body), version));
            EXPECT_EQ(o->LocalCopy(), c.local);
            EXPECT_EQ(o->Image() != nullptr, c.picture);
            // Missing exactly when nothing decoded.
            EXPECT_EQ(o->Missing(), !c.picture);
            EXPECT_DOUBLE_EQ(o->Width(), 2.0);
            if (c.picture) {
                EXPECT_EQ(TestPixels(o->Image()), TestPixels(pic.Get()));
                EXPECT_DOUBLE_EQ(o->Height(), 2.0 * 2 / 3);
            }
            const Bytes out = Record(o, version);
            // An undecoded copy comes back as read; with no copy at all the body gains one zero
            // kind byte, as for the record that ends after its name.
            if (c.keptAsRead) {
                EXPECT_EQ(Tail(out, body.size()), body);
            } else if (!c.picture) {
                Bytes ended = body;
                ended.push_back(0);
                EXPECT_EQ(Tail(out, ended.size()), ended);
            }
            // Round trip: reading the written record gives the same pixels and the same local
            // flag, empty for no picture.
            CKvwImageObj* back = NewImage();
            ASSERT_TRUE(Read(back, out, version));
            EXPECT_EQ(TestPixels(back->Image()), TestPixels(o->Image()));
            EXPECT_EQ(back->LocalCopy(), o->LocalCopy());
        }
    }
    // A record cut inside its name is refused.
    Bytes cut = kvdrawgen::ImageBody(49, with(0, 0, 0, 0, {}, true), "pic.png");
    // Three bytes short, the name runs past the end of the record.
    cut.resize(cut.size() - 3);
    EXPECT_FALSE(Read(NewImage(), Framed(49, kvdrawgen::kImageType, cut), 49));
}

// Made from a dropped picture: 2 units wide at the point, as high as the
// picture's proportions, unturned and without outline; hit on its box, and
// once turned on the turned box.
TEST_F(ImagesAndFactories, PictureBoxTurnsAndPicks)
{
    // 4 by 2 pixels at (1,1): 2 units wide, so 1 high.
    CKvwImageObj* o = FromPicture(TestPicture(4, 2));
    ASSERT_NE(o, nullptr);
    EXPECT_NE(IdOf(o), 0u);
    EXPECT_TRUE(o->LocalCopy());
    EXPECT_EQ(o->Props()[ENTPROP_COLOR], 0u);
    EXPECT_DOUBLE_EQ(o->Width(), 2.0);
    EXPECT_DOUBLE_EQ(o->Height(), 1.0);
    EXPECT_DOUBLE_EQ(o->Angle(), 0.0);
    auto hits = [o](double x, double y) {
        MSGS_EntHitTest h{{x, y, 0}, nullptr, nullptr, 0};
        return o->Msg(MSG_EntHitTest, &h) != nullptr;
    };
    // The probes fit a 2 by 1 box centred on (1,1): (1.9,1.4) lies inside, (1.0,1.6) above its top
    // at 1.5.
    EXPECT_TRUE(hits(1.9, 1.4));
    EXPECT_FALSE(hits(1.0, 1.6));
    GPOINT3D up{1, 2, 0};
    // The right side is given as a point; from the origin (1,1) the point (1,2) lies straight up,
    // so the angle is π/2 and the box becomes 1 wide and 2 high.
    ASSERT_TRUE(KvwSetByKey(o, u"rightside", &up, MDT_PT3, nullptr, 0));
    EXPECT_NEAR(o->Angle(), M_PI / 2, 1e-12);
    EXPECT_TRUE(hits(1.4, 1.9));
    EXPECT_FALSE(hits(1.6, 1.0));
    EXPECT_NEAR(o->Corners()[0].x, 1.5, 1e-12);
    EXPECT_NEAR(o->Corners()[0].y, 0.0, 1e-12);
}

// The picture drawn turned, at a fixed scale either way, or as its outline
// when there is none to draw or the processor only measures.
TEST_F(ImagesAndFactories, DrawsPictureScaleOrOutline)
{
    // Drawn turned by a quarter: one turned picture call with that angle and the 2 unit width, no
    // outline.
    CKvwImageObj* o = FromPicture(TestPicture(4, 2));
    ASSERT_NE(o, nullptr);
    GPOINT3D turned{1, 2, 0};
    KvwSetByKey(o, u"rightside", &turned, MDT_PT3, nullptr, 0);
    PictureGeoRecorder gp;
    o->Msg(MSG_EntDraw, static_cast<IGeoProc*>(&gp));
    EXPECT_EQ(gp.Count(MSG_GPImageRot2), 1);
    EXPECT_NEAR(gp.rot.angle, M_PI / 2, 1e-12);
    EXPECT_DOUBLE_EQ(gp.rot.w, 2.0);
    EXPECT_EQ(gp.Count(MSG_GPPolygon2), 0);
    // A nonzero scale switches to the fixed-scale call and passes the scale through unchanged,
    // negative too; a new recorder per draw keeps the counts apart.
    for (int32_t scale : {2, -2}) {
        KvwSetByKey(o, u"scale", &scale, MDT_INT32, nullptr, 0);
        PictureGeoRecorder fixed;
        o->Msg(MSG_EntDraw, static_cast<IGeoProc*>(&fixed));
        EXPECT_EQ(fixed.Count(MSG_GPImageRec2), 1);
        EXPECT_EQ(fixed.rec.scale, scale);
    }
    // A processor that only measures gets the outline polygon and no picture.
    PictureGeoRecorder extents;
    extents.draw = false;
    o->Msg(MSG_EntDraw, static_cast<IGeoProc*>(&extents));
    EXPECT_EQ(extents.Count(MSG_GPPolygon2), 1);
    EXPECT_EQ(extents.Count(MSG_GPImageRec2), 0);

    // A name that loads nothing leaves the object missing; it draws its outline instead and is
    // still hit near the origin.
    ObjRef<IStr> name(MakeStr(u"no-such-picture.png"));
    CKvwImageObj* missing = NewImage();
    IStr* p = name.Get();
    ASSERT_TRUE(KvwSetByKey(missing, u"filename", &p, MDT_STR2, nullptr, 0));
    EXPECT_TRUE(missing->Missing());
    PictureGeoRecorder view;
    missing->Msg(MSG_EntDraw, static_cast<IGeoProc*>(&view));
    EXPECT_EQ(view.Count(MSG_GPPolygon2), 1);
    EXPECT_EQ(view.Count(MSG_GPImageRot2), 0);
    MSGS_EntHitTest h{{0, 0.1, 0}, nullptr, nullptr, 0};
    EXPECT_NE(missing->Msg(MSG_EntHitTest, &h), nullptr);
}

// Grabbing a handle of a turned picture levels it first at the same width;
// the centre handle then scales it without turning it.
TEST_F(ImagesAndFactories, HandleGrabUnturns)
{
    // 2 by 2 at the origin, turned a quarter. The resize check reaches the recorder through the
    // mouse packet's control, whose MSG_CanvasGetGDraw answer is the engine.
    CKvwImageObj* o = FromPicture(TestPicture(2, 2), {0, 0, 0});
    ASSERT_NE(o, nullptr);
    GPOINT3D turned{0, 1, 0};
    KvwSetByKey(o, u"rightside", &turned, MDT_PT3, nullptr, 0);
    PictureGeoRecorder engine;
    engine.onHandle = true;
    KvwRecorder canvas;
    canvas.answers[MSG_CanvasGetGDraw] = static_cast<IMObject*>(&engine);
    MOUSEPKT pkt{};
    pkt.control = &canvas;
    // A handle is grabbed, and the grab levels the picture at its 2 unit width.
    EXPECT_NE(o->Msg(MSG_EntCheckResize, &pkt), nullptr);
    EXPECT_DOUBLE_EQ(o->Angle(), 0.0);
    EXPECT_DOUBLE_EQ(o->Width(), 2.0);
    GPOINT3D to{0, 3, 0};
    // Dragged to (0,3) the width comes out as 6, twice the distance 3 from the origin, still
    // unturned.
    o->Msg(MSG_EntPrepResize, &to);
    EXPECT_DOUBLE_EQ(o->Angle(), 0.0);
    EXPECT_DOUBLE_EQ(o->Width(), 6.0);
    engine.onHandle = false;
    // With no handle under the pointer the check answers null.
    EXPECT_EQ(o->Msg(MSG_EntCheckResize, &pkt), nullptr);
}

// Quotes and line breaks in a stored name stay inside the one script line.
TEST_F(ImagesAndFactories, ScriptLineQuotesTheName)
{
    // A plain name, one with a quote and a line break followed by more text, and one with a bare
    // line break.
    for (const char16_t* name : {u"plain.png", u"a\".png\r\nDELETE,ALL", u"x\r\ny.png"}) {
        CKvwImageObj* o = NewImage();
        ObjRef<IStr> s(MakeStr(name));
        IStr* p = s.Get();
        ASSERT_TRUE(KvwSetByKey(o, u"filename", &p, MDT_STR2, nullptr, 0));
        ObjRef<IStr> out(MakeStr());
        o->Msg(MSG_EntMakeRsc, out.Get());
        const std::u16string line = out->StrText();
        EXPECT_EQ(line.find(u"LABEL,0,PARENT,0,0,0,0,0,\""), 0u) << std::string(line.begin(), line.end());
        // The first CR LF is the last two characters, so the name's line breaks did not split the
        // line.
        EXPECT_EQ(line.find(u"\r\n"), line.size() - 2);
        EXPECT_EQ(line.substr(line.size() - 8), u",IMAGE\r\n");
    }
}

// Names that are no regular file of bounded size give no picture and hold
// nothing up: a FIFO, a file past the size cap.
TEST_F(ImagesAndFactories, PictureFilesReadWithinBounds)
{
    // A FIFO would block a reader that opens it; the big file is sized past the cap without
    // writing data.
    char dir[] = "/tmp/kvimgXXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string fifo = std::string(dir) + "/pipe.png";
    const std::string big = std::string(dir) + "/big.png";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    if (FILE* f = std::fopen(big.c_str(), "wb")) {
        std::fclose(f);
        // 65 << 20 is 65 MiB, 68,157,440 bytes, made by extending an empty file.
        ASSERT_EQ(truncate(big.c_str(), (65ll << 20)), 0);
    }
    for (const std::string& path : {fifo, big}) {
        SCOPED_TRACE(path);
        // LoadImgFile gives null, and an object naming the file reports it missing.
        EXPECT_EQ(LoadImgFile(std::u16string(path.begin(), path.end()).c_str()), nullptr);
        CKvwImageObj* o = NewImage();
        ObjRef<IStr> s(MakeStr(path.c_str()));
        IStr* p = s.Get();
        ASSERT_TRUE(KvwSetByKey(o, u"filename", &p, MDT_STR2, nullptr, 0));
        EXPECT_TRUE(o->Missing());
    }
    unlink(fifo.c_str());
    unlink(big.c_str());
    rmdir(dir);
}

// Either id stands in for the other; a record naming no child is refused.
TEST_F(ImagesAndFactories, FactoryRecordsTakeTheirIds)
{
    // Ids as read, whether the record is accepted, and the ids expected after; with one id 0 the
    // other fills both, and two zeros are refused.
    const struct {
        uint32_t display, proto;
        bool ok;
        uint32_t wantDisplay, wantProto;
    } cases[] = {{0, 7, true, 7, 7}, {7, 0, true, 7, 7}, {3, 5, true, 3, 5}, {0, 0, false, 0, 0}};
    for (uint32_t version : {35u, 49u}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(c.display) + "/" + std::to_string(c.proto) + " v" + std::to_string(version));
            // Made without a parent and released by the test at the end of each case.
            auto* f = static_cast<CKvwFactory*>(MakeKvwFactory(doc, nullptr));
            const Bytes body = kvdrawgen::FactoryBody(version, c.display, c.proto, 1, "tip");
            EXPECT_EQ(Read(f, Framed(version, kvdrawgen::kFactoryType, body), version), c.ok);
            if (c.ok) {
                EXPECT_EQ(f->DisplayId(), c.wantDisplay);
                EXPECT_EQ(f->ProtoId(), c.wantProto);
                // The written body carries the filled-in ids, not the zero that was read.
                EXPECT_EQ(Tail(Record(f, version), body.size()),
                          kvdrawgen::FactoryBody(version, c.wantDisplay, c.wantProto, 1, "tip"));
            }
            f->Release();
        }
    }
}

// Two drags leave two numbered copies at the cursor; the ids reach only the
// factory's own children, so one naming itself or a foreign object neither
// recurses nor copies that object.
TEST_F(ImagesAndFactories, FactoryMakesCopiesOfItsOwnChildOnly)
{
    // A factory whose one point child is both the shown object and the prototype, each with a
    // document id.
    auto* f = static_cast<CKvwFactory*>(MakeKvwFactory(doc, Entities()));
    doc->Msg(MSG_DocAssignId, static_cast<IMObject*>(f));
    auto* proto = static_cast<CKvwPoint2*>(MakeKvwPoint2(doc, f));
    doc->Msg(MSG_DocAssignId, static_cast<IMObject*>(proto));
    uint32_t id = IdOf(proto);
    ASSERT_TRUE(KvwSetByKey(f, u"protoid", &id, MDT_ID, nullptr, 0));
    ASSERT_TRUE(KvwSetByKey(f, u"displayid", &id, MDT_ID, nullptr, 0));
    GPOINT3D cursor{5, 6, 0};
    // The cursor slot holds the point itself, cast to the slot's type; TearDown clears it.
    pgp[pCsrPt] = reinterpret_cast<IMObject*>(&cursor);
    std::vector<uint32_t> ids;
    // Each drag makes a point at the cursor (5,6) with a new id, unlike the other drag's and the
    // prototype's.
    for (int drag = 0; drag < 2; ++drag) {
        MSGS_EntFactoryMake m{0, nullptr};
        auto* copy = dynamic_cast<CKvwPoint2*>(static_cast<IMObject*>(f->Msg(MSG_EntFactoryMake, &m)));
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->Point().x, 5.0);
        EXPECT_EQ(copy->Point().y, 6.0);
        ids.push_back(IdOf(copy));
    }
    EXPECT_NE(ids[0], ids[1]);
    EXPECT_NE(ids[0], id);
    PictureGeoRecorder gp;
    MSGS_EntHitTest h{{0, 0, 0}, &gp, nullptr, 0};
    // Ids naming the factory itself and a copy that is not its child: making gives null, and
    // drawing and hit testing find nothing.
    for (uint32_t bad : {IdOf(f), ids[0]}) {
        SCOPED_TRACE(bad);
        KvwSetByKey(f, u"protoid", &bad, MDT_ID, nullptr, 0);
        KvwSetByKey(f, u"displayid", &bad, MDT_ID, nullptr, 0);
        MSGS_EntFactoryMake m{0, nullptr};
        EXPECT_EQ(f->Msg(MSG_EntFactoryMake, &m), nullptr);
        f->Msg(MSG_EntDraw, static_cast<IGeoProc*>(&gp));
        EXPECT_EQ(f->Msg(MSG_EntHitTest, &h), nullptr);
    }
}

// A duplicate's ids name its own copies of the children.
TEST_F(ImagesAndFactories, FactoryCopyNamesItsOwnChildren)
{
    // Two children with their own ids; the duplicate's ids must name its own children, and the old
    // display id none of them.
    auto* f = static_cast<CKvwFactory*>(MakeKvwFactory(doc, Entities()));
    doc->Msg(MSG_DocAssignId, static_cast<IMObject*>(f));
    auto* shown = MakeKvwPoint2(doc, f);
    auto* proto = MakeKvwPoint2(doc, f);
    doc->Msg(MSG_DocAssignId, shown);
    doc->Msg(MSG_DocAssignId, proto);
    uint32_t d = IdOf(shown), p = IdOf(proto);
    KvwSetByKey(f, u"displayid", &d, MDT_ID, nullptr, 0);
    KvwSetByKey(f, u"protoid", &p, MDT_ID, nullptr, 0);
    MSGS_EntDuplicate dup{0, nullptr};
    auto* copy = dynamic_cast<CKvwFactory*>(static_cast<IMObject*>(f->Msg(MSG_EntDuplicate, &dup)));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->DisplayId(), d);
    EXPECT_NE(copy->ProtoId(), p);
    EXPECT_NE(copy->Child(copy->DisplayId()), nullptr);
    EXPECT_NE(copy->Child(copy->ProtoId()), nullptr);
    EXPECT_EQ(copy->Child(d), nullptr);
}

// The picture commands: a copy of the picture to the clipboard, and the
// extract dialog proposing the stored name, or for a web address a local
// "screen.png".
TEST_F(ImagesAndFactories, PictureCommandsCopyAndProposeANameToExtract)
{
    // Recorders that capture the clipboard's pixels and the proposed name; the slots are set back
    // to null at the end.
    KvwRecorder winMgr, docMgr;
    std::vector<uint32_t> copied;
    std::u16string proposed;
    winMgr.hook = [&copied](uint32_t id, void* parm, void**) {
        if (id == MSG_WinMgrCopyImage)
            copied = TestPixels(static_cast<IImage*>(static_cast<IMObject*>(parm)));
        return false;
    };
    docMgr.hook = [&proposed](uint32_t id, void* parm, void**) {
        if (id == MSG_DMgrFileNameDlg)
            proposed = static_cast<MSGS_DMgrFileNameDlg*>(parm)->nameBuffer;
        return false;
    };
    pgp[hWinMgr] = &winMgr;
    pgp[hDocMgr] = &docMgr;
    ObjRef<IImage> pic(TestPicture(2, 3));
    const struct {
        const char16_t* name;
        bool web;
    } cases[] = {{u"/tmp/kept/photo.png", false}, {u"HTTPS://example.org/a.png", true}, {u"http://x/b.png", true}};
    for (const auto& c : cases) {
        ObjRef<IStr> name(MakeStr(c.name));
        CKvwImageObj* o = FromPicture(TestPicture(2, 3), {0, 0, 0}, name.Get());
        ASSERT_NE(o, nullptr);
        copied.clear();
        // TestPicture is the same for the same size, so the clipboard pixels must equal a fresh 2
        // by 3 picture's.
        EXPECT_NE(o->Msg(MSG_ScriptRunText, const_cast<char16_t*>(u"clipimg;")), nullptr);
        EXPECT_EQ(copied, TestPixels(pic.Get()));
        proposed.clear();
        EXPECT_NE(o->Msg(MSG_ScriptRunText, const_cast<char16_t*>(u"IMGEXTRACT;")), nullptr);
        if (c.web) {
            EXPECT_EQ(proposed.find(u"http"), std::u16string::npos);
            ASSERT_GE(proposed.size(), 10u);
            EXPECT_EQ(proposed.substr(proposed.size() - 10), u"screen.png");
        } else {
            EXPECT_EQ(proposed, c.name);
        }
    }
    pgp[hWinMgr] = nullptr;
    pgp[hDocMgr] = nullptr;
}

namespace {

// The real drawing engine over a picture of 40 by 40 pixels that shows
// `width` units across, centred on the origin, y up.
class PicturePaper {
public:
    // 40 pixels a side on white paper.
    static constexpr int32_t kSide = 40;
    static constexpr uint32_t kPaper = 0xFFFFFFFF;
    explicit PicturePaper(double width)
    {
        // The renderer resolves its colours through the real palette.
        m_keptPalette = pgp[hPaletteMgr];
        // The kept palette manager is put back in the destructor.
        pgp[hPaletteMgr] = MakePaletteMgr();
        image = MakeImage(kSide, kSide);
        paper = MakeDraw(image);
        engine = MakeGDraw(nullptr);
        // The device rectangle's corners are inclusive, 0 to 39, at 96 dots an inch both ways.
        int32_t rect[4] = {0, 0, kSide - 1, kSide - 1};
        engine->GPSetDevice(paper, rect, 96, 96);
        GVIEW view{};
        // A view `width` units across over 40 pixels: 8 units give 5 pixels a unit. Forward is −z
        // and up +y.
        view.width = width;
        view.height = width;
        view.fwdVector[2] = -1;
        view.upVector[1] = 1;
        engine->GPSetView(&view);
        // Cleared to paper so InkBox sees only what the object draws.
        engine->Msg(MSG_GPClear, MsgParm(kPaper));
    }
    ~PicturePaper()
    {
        engine->Release();
        paper->Release();
        image->Release();
        pgp[hPaletteMgr]->Release();
        pgp[hPaletteMgr] = m_keptPalette;
    }
    // Alpha forced to opaque so comparisons with the opaque colours ignore what the paper stores
    // there.
    uint32_t At(int32_t x, int32_t y) const { return paper->DrawGetPixel(x, y) | 0xFF000000; }
    // The box of the pixels that are not paper: left, top, width, height.
    std::vector<int32_t> InkBox() const
    {
        // Bounds start inverted; with no ink the box is {40, 40, −40, −40}.
        int32_t l = kSide, t = kSide, r = -1, b = -1;
        for (int32_t y = 0; y < kSide; ++y)
            for (int32_t x = 0; x < kSide; ++x)
                if (At(x, y) != kPaper) {
                    l = std::min(l, x);
                    r = std::max(r, x);
                    t = std::min(t, y);
                    b = std::max(b, y);
                }
        return {l, t, r - l + 1, b - t + 1};
    }
    IImage* image;
    IDraw* paper;
    IGeoProc* engine;

private:
    IMObject* m_keptPalette;
};

} // namespace

// A picture of four coloured quarters, 6 units wide on 5 pixels a unit,
// turned by a quarter and a half: each quarter shows where the turn takes
// it.
TEST_F(ImagesAndFactories, ATurnedPictureShowsItsQuartersTurned)
{
    // Each right-side point is 3 units from the origin, half the 6 unit width; at 5 pixels a unit
    // the picture covers pixels 5 to 34 both ways, and 12 and 27 fall inside its four quarters.
    constexpr uint32_t kRed = 0xFFCC0000, kBlue = 0xFF0000CC, kGreen = 0xFF00CC00, kYellow = 0xFFCCCC00;
    const struct {
        const char* what;
        GPOINT3D right;
        uint32_t topLeft, topRight, bottomLeft, bottomRight;
    } cases[] = {
        {"unturned", {3, 0, 0}, kRed, kBlue, kGreen, kYellow},
        {"a quarter turn", {0, 3, 0}, kBlue, kYellow, kRed, kGreen},
        {"a half turn", {-3, 0, 0}, kYellow, kGreen, kBlue, kRed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        IImage* quarters = MakeImage(2, 2);
        ASSERT_NE(quarters, nullptr);
        IMGBITS* bits = quarters->ImgGetBits();
        // Rows are stored from the bottom up.
        bits->pixels[2] = kRed;
        bits->pixels[3] = kBlue;
        bits->pixels[0] = kGreen;
        bits->pixels[1] = kYellow;
        CKvwImageObj* o = FromPicture(quarters, {0, 0, 0});
        ASSERT_NE(o, nullptr);
        GPOINT3D right = c.right;
        ASSERT_TRUE(KvwSetByKey(o, u"rightside", &right, MDT_PT3, nullptr, 0));
        PicturePaper paper(8);
        o->Msg(MSG_EntDraw, paper.engine);
        // Screen y runs down: row 12 is the top half. A quarter turn moves blue, the top right, to
        // the top left.
        EXPECT_EQ(paper.At(12, 12), c.topLeft);
        EXPECT_EQ(paper.At(27, 12), c.topRight);
        EXPECT_EQ(paper.At(12, 27), c.bottomLeft);
        EXPECT_EQ(paper.At(27, 27), c.bottomRight);
        // Pixels 2 and 37 lie outside the 30 pixel picture.
        EXPECT_EQ(paper.At(2, 20), PicturePaper::kPaper);
        EXPECT_EQ(paper.At(37, 20), PicturePaper::kPaper);
    }
}

// A fixed scale draws the picture at that many times its pixel size, or at
// that fraction for a negative scale, centred on its origin, whatever the
// zoom.
TEST_F(ImagesAndFactories, AFixedScaleDrawsThePictureAtItsPixelSizeWhateverTheZoom)
{
    // A 4 by 2 picture: scale 2 gives 8 by 4 pixels and −2 gives 2 by 1, on views 8 or 16 units
    // across alike.
    const struct {
        int32_t scale;
        double viewWidth;
        int32_t w, h;
    } cases[] = {{2, 8, 8, 4}, {2, 16, 8, 4}, {-2, 8, 2, 1}, {-2, 16, 2, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.scale) + " on " + std::to_string(c.viewWidth));
        CKvwImageObj* o = FromPicture(TestPicture(4, 2, 0xFF3366CC), {0, 0, 0});
        ASSERT_NE(o, nullptr);
        int32_t scale = c.scale;
        ASSERT_TRUE(KvwSetByKey(o, u"scale", &scale, MDT_INT32, nullptr, 0));
        PicturePaper paper(c.viewWidth);
        o->Msg(MSG_EntDraw, paper.engine);
        const std::vector<int32_t> box = paper.InkBox();
        EXPECT_EQ(box[2], c.w);
        EXPECT_EQ(box[3], c.h);
        // The origin sits at pixel 20, the paper's centre; the box's centre must be within a pixel
        // of it.
        EXPECT_NEAR(box[0] + c.w / 2.0, 20, 1.0);
        EXPECT_NEAR(box[1] + c.h / 2.0, 20, 1.0);
    }
}
