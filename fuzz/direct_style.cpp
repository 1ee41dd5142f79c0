// The direct line and fill styles over arbitrary definition records, as they
// come from drawings: every count, offset, name and number is checked before
// use, a refused record leaves the style solid or plain, and drawing with
// whatever was accepted stays inside the device and ends.
//
// Input: one record, read as a line-pattern record and as a fill-definition
// record. Neither record carries its own length beside its fields, so the
// bytes are placed in a zeroed buffer as long as the largest record either
// style can read.
#include <drawkit.h>
#include "FuzzCore.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The drawing engine flattens curves through the curve object as well.
void CoreObjects()
{
    FuzzCoreObjects();
    if (!pgp[hGCurve])
        pgp[hGCurve] = MakeGCurve();
}

// The most either reader takes: a line header with 64 dashes, or a fill
// header, the largest data offset and the largest kind data.
constexpr size_t kLineMax = kDirectLineHeader + kDirectLineMaxDashes * sizeof(float);
constexpr size_t kFillMax = 127 + kDirectBitmapBytes;
constexpr size_t kBuffer = std::max(kLineMax, kFillMax) + 1;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CoreObjects();
    std::vector<uint8_t> rec(kBuffer, 0);
    std::memcpy(rec.data(), data, std::min(size, kBuffer));

    IImage* image = MakeImage(64, 48);
    IDraw* draw = MakeDraw(image);
    IGeoProc* engine = MakeGDraw(nullptr);
    FuzzCheck(image && draw && engine);
    int32_t rect[4] = {0, 0, 63, 47};
    engine->GPSetDevice(draw, rect, 96, 96);
    GVIEW view{};
    view.width = 10;
    view.height = 7.5;
    view.fwdVector[2] = -1;
    view.upVector[1] = 1;
    engine->GPSetView(&view);
    engine->GPSetLineColor(0xFF000000);
    engine->GPSetFillColor(0xFF0000FF);

    engine->Msg(MSG_GPSetLinePattern, rec.data());
    engine->GPLine2(-4, -3, 4, 3);
    GPOINT2D path[] = {{-4, 0}, {0, 3}, {4, 0}, {0, -3}, {-4, 0}};
    engine->GPPolyline2(5, path);

    engine->Msg(MSG_GPSetDirectFill, rec.data());
    engine->GPFillPolygon2(5, path);
    IFStyleIB* style = MakeCGDirectFStyle();
    FuzzCheck(style != nullptr);
    style->Msg(MSG_FStyleSetDirect, rec.data());
    uint32_t kind = MsgU32(style->Msg(MSG_FStyleGetKind, nullptr));
    FuzzCheck(kind >= 1 && kind <= 4);
    GPOINT2D corners[2] = {{-5, 4}, {5, -4}};
    MSGS_FStyleFill fill{engine, corners};
    style->Msg(MSG_FStyleFill, &fill);
    style->Release();

    engine->Release();
    draw->Release();
    image->Release();
    return 0;
}
