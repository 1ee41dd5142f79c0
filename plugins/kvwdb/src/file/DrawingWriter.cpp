#include "file/DrawingWriter.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/CKvwEntity.h"
#include "base/CommonFields.h"
#include "document/CKvwFile.h"
#include "document/FileAlert.h"
#include "file/DrawingFormat.h"

namespace {

constexpr char16_t kReadOnlyText[] = u"Trying to save a read-only document:\n";
constexpr char16_t kOtherVersionText[] =
    u"Drawings are saved as version 7 (.kv7, .kt7, .kg7, .ks7, .ksc) or version 8 (.kvdwg, .kvtpl, .kvlib, "
    u".kvcat) files; this name stands for another version:\n";
// The alert of an object no record can hold: its type name, its id, the limit.
constexpr char16_t kTooManyNodesText[] =
    u"The drawing was not saved: %1 (object %2) has more nodes than one object can store (%3); "
    u"divide it and save again. File:\n";
constexpr char16_t kTooLargeText[] =
    u"The drawing was not saved: %1 (object %2) is larger than one object can store (%3 bytes); "
    u"divide it and save again. File:\n";
constexpr char kBanner[] = "KVW (Korvane for Windows) 7.6X.XX";
constexpr size_t kBannerTextSize = 44;
constexpr uint8_t kMagic[] = {'O', 'R', 'B', 'K'};
constexpr uint32_t kImageGrow = 65536;

constexpr uint32_t kSLMarkerKind = DBOTYPE_SLMARKER;

// Room for n more bytes at the end of the image; the array at least doubles
// when it grows.
uint8_t* Grow(IArray* out, size_t n)
{
    uint32_t count = out->ArrayCount();
    if (n > UINT32_MAX - count)
        return nullptr;
    if (count + n > out->ArrayCapacity() && !out->ArrayReserve(static_cast<int32_t>(std::min<size_t>(std::max<size_t>(n, count), INT32_MAX))))
        return nullptr;
    if (!out->ArrayAddCount(static_cast<int32_t>(n)))
        return nullptr;
    return static_cast<uint8_t*>(out->ArrayData()) + count;
}

bool Append(IArray* out, size_t* offset, const uint8_t* bytes, size_t n)
{
    uint8_t* at = Grow(out, n);
    if (!at)
        return false;
    std::copy(bytes, bytes + n, at);
    *offset += n;
    return true;
}

bool AppendSubListRec(IArray* out, size_t* offset, uint8_t code)
{
    const uint8_t rec[] = {kKvwSubListRecLen, 0, 0, 0, code};
    return Append(out, offset, rec, sizeof(rec));
}

IMObject* Ask(IMObject* o, uint32_t msg)
{
    return static_cast<IMObject*>(o->Msg(msg, nullptr));
}

bool Flag(IMObject* o, uint32_t msg)
{
    return MsgBool(o->Msg(msg, nullptr));
}

// What RecordBytes answers besides a size: an object left out with its
// sub-tree (erased, temporary, not stored, no drawing object), and one no
// record can hold, which fails the whole file.
constexpr int64_t kLeftOut = -1;
constexpr int64_t kCannotStore = -2;
constexpr int64_t kMostRecordBytes = INT32_MAX;

// The record's whole size in the version, kLeftOut or kCannotStore.
int64_t RecordBytes(IMObject* o, uint32_t version)
{
    if (Flag(o, MSG_DbIsErased) || Flag(o, MSG_DbIsTemp))
        return kLeftOut;
    if ((MsgU32(o->Msg(MSG_DbOType, nullptr)) & OBJKIND_CLASSMASK) != OBJKIND_ENTITY)
        return kLeftOut;
    int32_t own = MsgI32(o->Msg(MSG_DocRecSize, MsgParm(version)));
    if (own == kKvwRecCannotStore)
        return kCannotStore;
    if (own < 0)
        return kLeftOut;
    int64_t bytes = int64_t{own} + MsgU32(o->Msg(MSG_EntPropsSize, MsgParm(version)));
    return bytes > kMostRecordBytes ? kCannotStore : bytes;
}

// The object after o and its whole sub-list.
IMObject* After(IMObject* o)
{
    IMObject* end = Ask(o, MSG_DbSLEnd);
    return Ask(end ? end : o, MSG_DbNext);
}

bool AppendHeader(CKvwFile* doc, IArray* out, size_t* offset, uint32_t version)
{
    if (version >= kKvwNewHeaderVersion) {
        uint8_t* header = doc->FileHeader();
        std::copy(std::begin(kMagic), std::end(kMagic), header);
        header[kKvwNewVersionAt] = static_cast<uint8_t>(version);
        header[kKvwNewVersionAt + 1] = static_cast<uint8_t>(version >> 8);
        return Append(out, offset, header, kKvwNewHeaderSize);
    }
    uint8_t header[kKvwOldHeaderSize] = {};
    std::fill(header, header + kBannerTextSize, ' ');
    std::copy(kBanner, kBanner + sizeof(kBanner) - 1, header);
    header[kBannerTextSize] = '\r';
    header[kBannerTextSize + 1] = '\n';
    header[kKvwOldBannerSize] = kKvwOldBannerEnd;
    header[kKvwOldVersionAt] = static_cast<uint8_t>(version);
    // The records carry the objects' own ids: a reader that dropped them
    // would renumber every object, and links by id would break.
    header[kKvwOldIdsKeptAt] = 1;
    header[kKvwOldHeaderSize - 1] = kKvwOldHeaderLast;
    return Append(out, offset, header, sizeof(header));
}

// The object cache and the named-object index write their own blocks.
bool AppendBlock(CKvwFile* doc, IArray* out, size_t* offset, uint32_t packMsg, uint32_t saveMsg)
{
    uint32_t size = MsgU32(doc->Msg(packMsg, nullptr));
    if (size == 0)
        return true;
    uint8_t* at = Grow(out, size);
    if (!at)
        return false;
    std::fill(at, at + size, 0);
    doc->Msg(saveMsg, at);
    *offset += size;
    return true;
}

} // namespace

bool WriteObjectList(IMObject* list, IArray* out, size_t* offset, uint32_t version, IMObject** refused)
{
    if (!list || !out || !offset)
        return false;
    IMObject* listEnd = Ask(list, MSG_DbSLEnd);
    // The open sub-lists: their end markers and where their open records went.
    std::vector<std::pair<IMObject*, size_t>> open;
    IMObject* o = Ask(list, MSG_DbFirstSL);
    while (o && o != listEnd) {
        if (!open.empty() && o == open.back().first) {
            // A sub-list none of whose children was written leaves no
            // records: the image reads back as it was written.
            if (*offset == open.back().second + kKvwSubListRecLen) {
                out->ArrayAddCount(-static_cast<int32_t>(kKvwSubListRecLen));
                *offset -= kKvwSubListRecLen;
            } else if (!AppendSubListRec(out, offset, kKvwCloseCode)) {
                return false;
            }
            open.pop_back();
            o = Ask(o, MSG_DbNext);
            continue;
        }
        if (MsgU32(o->Msg(MSG_DbOType, nullptr)) == kSLMarkerKind) {
            o = Ask(o, MSG_DbNext);
            continue;
        }
        int64_t bytes = RecordBytes(o, version);
        if (bytes == kCannotStore) {
            if (refused)
                *refused = o;
            return false;
        }
        if (bytes < 0) {
            o = After(o);
            continue;
        }
        uint8_t* at = Grow(out, static_cast<size_t>(bytes));
        if (!at)
            return false;
        std::fill(at, at + bytes, 0);
        MSGS_DocWriteRec rec{at, version};
        o->Msg(MSG_DocWriteRec, &rec);
        *offset += static_cast<size_t>(bytes);
        IMObject* end = Ask(o, MSG_DbSLEnd);
        if (end && Flag(o, MSG_DbHasSL)) {
            if (Flag(end, MSG_DbIsTemp)) {
                o = Ask(end, MSG_DbNext);
                continue;
            }
            size_t at = *offset;
            if (!AppendSubListRec(out, offset, kKvwOpenCode))
                return false;
            open.emplace_back(end, at);
            o = Ask(o, MSG_DbNext);
            continue;
        }
        o = After(o);
    }
    return true;
}

IArray* BuildDrawingImage(CKvwFile* doc, uint32_t version, IMObject** refused)
{
    if (!doc || version < kKvwFirstWrittenVersion)
        return nullptr;
    ObjRef<IArray> out(MakeArray(1, kImageGrow, 1));
    if (!out)
        return nullptr;
    size_t offset = 0;
    bool ok = AppendHeader(doc, out.Get(), &offset, version) &&
        WriteObjectList(doc->DocGetIBlockList(), out.Get(), &offset, version, refused) &&
        AppendBlock(doc, out.Get(), &offset, MSG_ObjCachePack, MSG_ObjCacheSave) &&
        AppendBlock(doc, out.Get(), &offset, MSG_NamedIdxPack, MSG_NamedIdxSave) &&
        WriteObjectList(doc->DocGetSymDefList(), out.Get(), &offset, version, refused) &&
        WriteObjectList(doc->DocGetEntList(), out.Get(), &offset, version, refused);
    return ok ? out.Detach() : nullptr;
}

bool KvwWritesVersion(uint32_t version)
{
    return version == kKvwFirstWrittenVersion || version == KVW_VCURRENT;
}

std::u16string KvwCannotStoreText(IMObject* obj, uint32_t version)
{
    ObjRef<IStr> text(MakeStr());
    if (!text || !obj)
        return {};
    auto* name = static_cast<const char16_t*>(obj->Msg(MSG_EntTypeName, nullptr));
    const uint32_t id = MsgU32(obj->Msg(MSG_DbId, nullptr));
    if (MsgI32(obj->Msg(MSG_DocRecSize, MsgParm(version))) == kKvwRecCannotStore)
        StrFormat(text.Get(), u"snn", kTooManyNodesText, name ? name : u"", id, kKvwMaxNodes);
    else
        StrFormat(text.Get(), u"snn", kTooLargeText, name ? name : u"", id, static_cast<uint32_t>(kMostRecordBytes));
    return text->StrText();
}

bool WriteDrawingFile(CKvwFile* doc, const char16_t* name, uint32_t version)
{
    if (!doc || !name)
        return false;
    bool quiet = doc->QuietSave();
    if (doc->ReadOnly()) {
        if (!quiet)
            KvwFileAlert(kReadOnlyText, name);
        return false;
    }
    // Checked before the undo history is purged: a refused save loses nothing.
    if (!KvwWritesVersion(version)) {
        if (!quiet)
            KvwFileAlert(kOtherVersionText, name);
        return false;
    }
    IMObject* winMgr = pgp[hWinMgr];
    if (winMgr)
        winMgr->Msg(MSG_WinMgrSetBusy, MsgParm(1));
    // The image is built before the undo history is purged: an object that
    // cannot be stored refuses the save, and the drawing, its modified flag,
    // its undo steps and the file on disk all stay as they were.
    IMObject* refused = nullptr;
    IArray* image = BuildDrawingImage(doc, version, &refused);
    bool saved = false;
    if (image) {
        if (!quiet)
            if (IMObject* master = pgp[hDbMasterList])
                master->Msg(MSG_DbMLPurge, nullptr);
        MSGS_DocSafeSave save{MakeStr(name), image, version};
        saved = MsgBool(doc->Msg(MSG_DocSafeSave, &save));
    }
    if (winMgr)
        winMgr->Msg(MSG_WinMgrSetBusy, MsgParm(0));
    if (!image && refused && !quiet)
        KvwFileAlert(KvwCannotStoreText(refused, version).c_str(), name);
    return saved;
}
