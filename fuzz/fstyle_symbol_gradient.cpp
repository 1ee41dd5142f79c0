// The readers of the symbol and gradient fill-style entries over arbitrary
// records at every file version, then the fill of an entry that read into a
// recording processor over an arbitrary box. The symbol style finds a
// definition in the drawing made of arbitrary lines about an arbitrary
// origin; the gradient goes to the real renderer over a small image. Whatever
// reads stays inside its record; the symbol fill places a bounded number of
// copies and puts the processor's transform state, colours and transform
// stack back; the gradient asks the renderer for one gradient and nothing
// runs without bound.
//
// Input: byte 0 the file version (taken modulo 50); byte 1 the choices:
// bit 0 the kind (0 symbol, 1 gradient), bit 1 the model transform on when
// the fill starts, bit 2 the definition named "S" instead of the name the
// style read, bit 3 no palette manager. Then the record, whose length word
// must lie inside it. Then, read as far as the input goes (zeros beyond):
// five f64, the box's corners (x0, y0, x1, y1) and the world length of one
// device pixel; the fill colour (u32); the definition's origin (three f64),
// its line count (one byte, at most kMostLines) and each line's ends (four
// f64).
#include "FillFuzz.h"

#include <basekit/geometry/ITMStack.h>
#include <panekit/images/IBkImage.h>
#include <panekit/render/IDraw.h>

#include <cstring>

#include "base/PlacementBudget.h"
#include "entities/geom/CKvwLine2.h"
#include "fills/CKvwFStyle5.h"
#include "fills/FStyleMakers.h"
#include "tables/CKvwFStyleTbl.h"
#include "tables/CKvwHdr.h"

namespace {

constexpr uint32_t kSymDefType = 0x6000B;
constexpr uint32_t kMostLines = 8;
// The drawing's bound on the copies of one pass, which one fill opens.
constexpr uint64_t kMostCopies = CPlacementPass::kBudget;
constexpr uint32_t kImageSide = 64;

// Reads what the input holds past the record; zeros once it has run out.
class Tail {
public:
    Tail(const uint8_t* at, size_t left) : m_at(at), m_left(left) {}
    template <class T>
    T Take()
    {
        T v{};
        size_t n = std::min(sizeof(T), m_left);
        std::memcpy(&v, m_at, n);
        m_at += n;
        m_left -= n;
        return v;
    }

private:
    const uint8_t* m_at;
    size_t m_left;
};

// The renderer the gradient paints with, counting the gradients it is asked for.
class FuzzDraw : public IMObject {
public:
    explicit FuzzDraw(IMObject* real) : m_real(real) {}
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_DrawGradient) {
            ++gradients;
            FuzzCheck(parm && static_cast<MSGS_DrawGradient*>(parm)->rect);
        }
        return m_real->Msg(id, parm);
    }
    uint64_t gradients = 0;

private:
    IMObject* m_real;
};

// Counts the transform changes a fill asks for beside its lines and keeps
// the state a fill must restore.
class FuzzEngine : public FillFuzzEngine {
public:
    FuzzEngine(IMObject* draw, ITMStack* stack) : m_draw(draw), m_stack(stack)
    {
        device = RECT{0, 0, kImageSide - 1, kImageSide - 1};
    }
    void* Msg(uint32_t id, void* parm) override
    {
        switch (id) {
        case MSG_GPGetDraw: return m_draw;
        case MSG_GPGetTMStack: return m_stack;
        case MSG_GPToggleNoModelTM: noModel ^= 1; return MsgParm(noModel);
        case MSG_GPTMChanged: ++changes; return nullptr;
        case MSG_GPUnitsPerPixel: *static_cast<double*>(parm) = pixel; return MsgParm(1);
        case MSG_GPGetLineColor: return MsgParm(line);
        case MSG_GPGetFillColor: return MsgParm(fill);
        case MSG_GPSetLineColor: line = MsgU32(parm); return nullptr;
        case MSG_GPSetFillColor: fill = MsgU32(parm); return nullptr;
        // The view the device box shows, as the drawing engine gives it, so
        // that the symbol fill places only the copies near the box.
        case MSG_GPGetViewMatrix: return View();
        case MSG_GPGetViewSize: {
            auto* m = static_cast<MSGS_GPViewSize*>(parm);
            *m->width = *m->height = kImageSide * pixel;
            return nullptr;
        }
        }
        return FillFuzzEngine::Msg(id, parm);
    }
    // World to view space: the middle of the device box at the origin, in
    // world units (device y runs down from world y = 0).
    TMATD* View()
    {
        m_view = TMATD{};
        for (int i = 0; i < 4; ++i)
            m_view.m[i][i] = 1.0;
        m_view.m[3][0] = -(kImageSide / 2.0) * pixel;
        m_view.m[3][1] = kImageSide / 2.0 * pixel;
        return &m_view;
    }
    uint32_t noModel = 1;
    uint32_t line = 11;
    uint32_t fill = 22;
    uint64_t changes = 0;

private:
    IMObject* m_draw;
    ITMStack* m_stack;
    TMATD m_view{};
};

// A symbol definition of the drawing: found by its name, placed by its
// origin, drawn by the lines in its sub-list.
class FuzzSymDef : public CKvwEntity {
public:
    FuzzSymDef(IMObject* doc, const char16_t* name, GPOINT3D origin) :
        CKvwEntity(doc, nullptr), m_name(MakeStr(name)), m_origin(origin)
    {
        static_cast<IMObject*>(doc->Msg(MSG_DocGetSymDefList, nullptr))->Msg(MSG_DbAppend, this);
        doc->Msg(MSG_DocAssignId, this);
    }
    ~FuzzSymDef() override { m_name->Release(); }
    void* Msg(uint32_t id, void* parm) override
    {
        switch (id) {
        case MSG_DbOType: return MsgParm(kSymDefType);
        case MSG_EntGetInfo: {
            auto* m = static_cast<MSGS_EntGetInfo*>(parm);
            if (m->code != EGI_ORG_PT)
                return nullptr;
            *static_cast<GPOINT3D*>(m->out) = m_origin;
            return MsgParm(1);
        }
        case MSG_MDMEnumObjData: {
            auto* m = static_cast<MSGS_MDMEnumObjData*>(parm);
            auto* mdm = AsView<IMetadata>(m->metadata);
            EnumDataStart(m->parm, mdm, u"symdef");
            MSGS_MDMDataItem item{m->parm, u"name", &m_name, MDT_STR, nullptr, nullptr, nullptr, 0};
            m->metadata->Msg(MSG_MDMDataItem, &item);
            EnumDataEnd(m->parm, mdm);
            return nullptr;
        }
        }
        return CKvwEntity::Msg(id, parm);
    }

private:
    IStr* m_name;
    GPOINT3D m_origin;
};

uint32_t MakeDefinition(IMObject* doc, const char16_t* name, Tail& tail)
{
    GPOINT3D origin{tail.Take<double>(), tail.Take<double>(), tail.Take<double>()};
    auto* def = new FuzzSymDef(doc, name, origin);
    uint32_t count = tail.Take<uint8_t>() % (kMostLines + 1);
    for (uint32_t i = 0; i < count; ++i) {
        auto* line = new CKvwLine2(doc, def);
        for (int32_t end = 0; end < 2; ++end) {
            MSGS_EntSetPoint2 at{end, 0, {tail.Take<double>(), tail.Take<double>()}};
            line->Msg(MSG_EntSetPoint2, &at);
        }
    }
    return count;
}

struct Globals {
    Globals()
    {
        FuzzCoreObjects();
        pgp[hMetadata] = MakeMetadata();
        palette = MakePaletteMgr();
        FuzzCheck(pgp[hMetadata] && palette);
    }
    IMObject* palette;
};

void FillSymbol(CKvwFStyle5* style, FuzzEngine& engine, ITMStack* stack, GPOINT2D* box,
    uint32_t lines)
{
    TMATD before{};
    stack->Msg(MSG_TMGet, &before);
    uint32_t noModel = engine.noModel;
    MSGS_FStyleFill fill{&engine, box};
    style->Msg(MSG_FStyleFill, &fill);
    // One change a copy and one when the fill ends.
    uint64_t copies = engine.changes > 0 ? engine.changes - 1 : 0;
    FuzzCheck(copies <= kMostCopies);
    FuzzCheck(engine.lines <= copies * lines);
    FuzzCheck(engine.noModel == noModel);
    FuzzCheck(engine.line == 11 && engine.fill == 22);
    TMATD after{};
    stack->Msg(MSG_TMGet, &after);
    FuzzCheck(std::memcmp(&before, &after, sizeof(TMATD)) == 0);
    FuzzCheck(CKvwFStyleTbl::From(static_cast<IMObject*>(style->Msg(MSG_DbParent, nullptr)))->SymbolFillDepth() == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Globals globals;
    std::vector<uint8_t> record = FuzzTableRecord(data, size);
    if (record.empty())
        return 0;
    uint32_t version = data[0] % (KVW_VCURRENT + 1);
    const bool gradient = data[1] & 1;
    const bool transformOn = data[1] & 2;
    const bool fixedName = data[1] & 4;
    pgp[hPaletteMgr] = data[1] & 8 ? nullptr : globals.palette;
    size_t after = 2 + record.size();
    Tail tail(data + after, size - after);
    GPOINT2D box[2] = {};
    for (GPOINT2D& p : box)
        p = {tail.Take<double>(), tail.Take<double>()};
    double pixel = tail.Take<double>();
    uint32_t fillColor = tail.Take<uint32_t>();

    auto* doc = new CKvwFile();
    // The header gives the objects their ids.
    MakeKvwHdr(doc);
    IMObject* table = MakeKvwFStyleTbl(doc);
    doc->DocGetIBlockList()->Msg(MSG_DbAppend, table);
    IMObject* entry = MakeKvwFStyleOfKind(gradient ? FSTYLE_GRADIENT : FSTYLE_SYMBOL, doc, nullptr);
    table->Msg(MSG_DbAppend, entry);
    const uint8_t* end = nullptr;
    MSGS_DocReadRec m{record.data(), version, &end};
    if (entry->Msg(MSG_DocReadRec, &m) != nullptr) {
        entry->Msg(MSG_DbRemove, nullptr);
        entry->Release();
        doc->Release();
        return 0;
    }
    FuzzCheck(end > record.data() && end <= record.data() + record.size());

    ObjRef<IBkImage> image(MakeMemDrawImage(kImageSide, kImageSide, nullptr));
    ObjRef<IDraw> real(image ? MakeDraw(image.Get()) : nullptr);
    ObjRef<ITMStack> stack(MakeTMStack());
    FuzzCheck(image && real && stack);
    FuzzDraw draw(real.Get());
    FuzzEngine engine(&draw, stack.Get());
    engine.pixel = pixel;
    engine.noModel = transformOn ? 0 : 1;
    if (gradient) {
        real->Msg(MSG_DrawSetFillColor, MsgParm(fillColor));
        MSGS_FStyleFill fill{&engine, box};
        entry->Msg(MSG_FStyleFill, &fill);
        FuzzCheck(draw.gradients == 1);
    } else {
        auto* style = static_cast<CKvwFStyle5*>(entry);
        std::u16string name = fixedName ? u"S" : style->Rec().symbolName->StrText();
        uint32_t lines = MakeDefinition(doc, name.c_str(), tail);
        // A transform the copies go through or past, which must be there after.
        double twice[3] = {2, 2, 1};
        stack->Msg(MSG_TMPush, nullptr);
        stack->Msg(MSG_TMScale, twice);
        FillSymbol(style, engine, stack.Get(), box, lines);
    }
    doc->Release();
    return 0;
}
