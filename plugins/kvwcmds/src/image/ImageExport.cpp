#include "image/ImageExport.h"

#include <cstring>

#include <hostkit/FileSafe.h>
#include <hostkit/Utf.h>

namespace {

// The standard view that fits a box to the device; the pixel combine mode
// that writes each drawn pixel's alpha as well as its colour.
constexpr int32_t kExportFitWhole = 9;
constexpr uint32_t kExportBlendMode = 1;
constexpr uint32_t kExportWhite = 0xFFFFFFFF;
// The temporary file beside the target is named after it with this
// extension, so that a failed export leaves nothing that looks like a picture.
constexpr char kExportTempExtension[] = ".$$$";

void DrawExportMembers(ISelSet* set, IGeoProc* gp)
{
    set->SSFirst();
    for (IMObject* o = set->SSNext(); o; o = set->SSNext())
        o->Msg(MSG_EntDraw, gp);
}

std::u16string ExportStepText(hk::ReplaceStep step)
{
    switch (step) {
    case hk::ReplaceStep::kNoWrite: return u"The file may not be written";
    case hk::ReplaceStep::kTemp: return u"The file could not be made in its folder";
    case hk::ReplaceStep::kWrite: return u"The file could not be written";
    case hk::ReplaceStep::kSync: return u"The file could not be flushed to the disk";
    case hk::ReplaceStep::kRename: return u"The new file could not be put in place";
    case hk::ReplaceStep::kFolderSync:
    case hk::ReplaceStep::kTarget:
    case hk::ReplaceStep::kNone: break;
    }
    return u"The file could not be replaced";
}

}  // namespace

IImage* RenderObjects(ISelSet* set, uint32_t width, uint32_t height, bool opaqueWhite)
{
    if (!set || !ExportSizeOk(width, height))
        return nullptr;
    ObjRef<IImage> image(MakeImage(width, height));
    ObjRef<IDraw> draw(image ? MakeDraw(image.Get()) : nullptr);
    ObjRef<IGeoProc> gdraw(draw ? MakeGDraw(nullptr) : nullptr);
    if (!gdraw)
        return nullptr;
    // The processor keeps the rectangle's address while it draws.
    int32_t device[4] = {0, 0, int32_t(width) - 1, int32_t(height) - 1};
    gdraw->GPSetDevice(draw.Get(), device, kExportDpi, kExportDpi);

    GEXT3REC box{};
    if (ObjRef<IGeoProc> extents(MakeGExtents()); extents) {
        DrawExportMembers(set, extents.Get());
        if (const auto* got = static_cast<const GEXT3REC*>(extents->Msg(MSG_GPGetExtents, nullptr)))
            box = *got;
    }
    // Objects that draw nothing leave the picture empty: there is no box
    // to fit.
    if (box.valid) {
        GEXT3 fit{box.lo, box.hi};
        MSGS_GPStdView view{kExportFitWhole, &fit, 0};
        gdraw->Msg(MSG_GPStdView, &view);
    }
    image->ImgClear();
    if (opaqueWhite)
        gdraw->Msg(MSG_GPClear, MsgParm(kExportWhite));
    if (box.valid) {
        const uint32_t mode = MsgU32(gdraw->Msg(MSG_DrawGetBlendMode, nullptr));
        gdraw->Msg(MSG_DrawSetBlendMode, MsgParm(kExportBlendMode));
        DrawExportMembers(set, gdraw.Get());
        gdraw->Msg(MSG_DrawSetBlendMode, MsgParm(mode));
    }
    return image.Detach();
}

bool WriteImageFile(IImage* image, const std::u16string& path, std::u16string* reason)
{
    std::u16string why;
    bool written = false;
    if (!image || path.empty()) {
        why = u"There is no picture to write";
    } else if (GetImageFileType(path.c_str()) == IMGFT_NONE) {
        why = u"The file's extension names no picture format";
    } else {
        void* data = nullptr;
        const uint32_t size = image->ImgSaveMem(path.c_str(), &data);
        if (!size || !data) {
            why = u"The picture could not be encoded";
        } else {
            hk::ReplaceOptions options;
            options.tempExtension = kExportTempExtension;
            const hk::ReplaceResult r = hk::ReplaceFile(hk::Utf16ToUtf8(path), data, size, options);
            written = r.replaced;
            if (!written) {
                why = ExportStepText(r.failed);
                if (r.error) {
                    why += u": ";
                    why += hk::Utf8ToUtf16(std::strerror(r.error));
                }
            }
        }
        if (data)
            SysFree(data);
    }
    if (reason)
        *reason = written ? std::u16string() : why;
    return written;
}
