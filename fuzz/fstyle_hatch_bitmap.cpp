// The readers of the hatch, bitmap and ACAD hatch fill-style entries over
// arbitrary records at every file version, then the fill of an entry that
// read into a recording processor over an arbitrary box: whatever reads
// stays inside its record, and no stored style makes the fill run without
// bound.
//
// Input: byte 0 the file version (taken modulo 50), byte 1 the kind (low
// two bits: 0 hatch, 1 bitmap, 2 ACAD hatch); then the record, whose length
// word must lie inside it; then up to five f64: the box's corners (x0, y0,
// x1, y1) and the world length of one device pixel.
#include "FillFuzz.h"

#include <cstring>

#include "fills/CKvwFStyle.h"
#include "fills/FStyleMakers.h"
#include "tables/CKvwFStyleTbl.h"

namespace {

constexpr uint32_t kKinds[] = {FSTYLE_HATCH, FSTYLE_BITMAP, FSTYLE_ACADHATCH};
// The generator's own bounds: lines and dash values a family may take.
constexpr uint64_t kMostPerFamily = (uint64_t{1} << 24) + 65536;

// What the fill asks beyond the common recording: the renderer, which draws nothing.
class FuzzEngine : public FillFuzzEngine {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_GPGetDraw)
            return &draw;
        return FillFuzzEngine::Msg(id, parm);
    }
    struct Draw : IMObject {
        void* Msg(uint32_t, void*) override { return nullptr; }
    } draw;
};

uint32_t FamilyCount(IMObject* entry, uint32_t kind)
{
    void* rec = entry->Msg(MSG_FStyleGetRec, nullptr);
    IArray* families = kind == FSTYLE_HATCH ? static_cast<FSTYLEREC_HATCH*>(rec)->families
        : kind == FSTYLE_ACADHATCH         ? static_cast<FSTYLEREC_ACADHATCH*>(rec)->families
                                           : nullptr;
    return families ? families->ArrayCount() : 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzCoreObjects();
    std::vector<uint8_t> record = FuzzTableRecord(data, size);
    if (record.empty() || (data[1] & 3) == 3)
        return 0;
    uint32_t version = data[0] % (KVW_VCURRENT + 1);
    uint32_t kind = kKinds[data[1] & 3];
    double tail[5] = {};
    size_t after = 2 + record.size();
    std::memcpy(tail, data + after, std::min(sizeof(tail), size - after));

    auto* doc = new CKvwFile();
    IMObject* table = MakeKvwFStyleTbl(doc);
    doc->DocGetIBlockList()->Msg(MSG_DbAppend, table);
    IMObject* entry = MakeKvwFStyleOfKind(kind, doc, nullptr);
    table->Msg(MSG_DbAppend, entry);
    const uint8_t* end = nullptr;
    MSGS_DocReadRec m{record.data(), version, &end};
    if (entry->Msg(MSG_DocReadRec, &m) != nullptr) {
        entry->Msg(MSG_DbRemove, nullptr);
        entry->Release();
    } else {
        FuzzCheck(end > record.data() && end <= record.data() + record.size());
        FuzzEngine engine;
        engine.pixel = tail[4];
        GPOINT2D box[2] = {{tail[0], tail[1]}, {tail[2], tail[3]}};
        MSGS_FStyleFill fill{&engine, box};
        entry->Msg(MSG_FStyleFill, &fill);
        FuzzCheck(engine.lines <= kMostPerFamily * FamilyCount(entry, kind));
    }
    doc->Release();
    return 0;
}
