#include "file/DrawingReader.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/CommonFields.h"
#include "dcl/DclExplode.h"
#include "document/CKvwFile.h"
#include "document/FileAlert.h"
#include "file/DefaultTables.h"
#include "file/KvwReadState.h"
#include "file/RecordDispatch.h"
#include "tables/CKvwHdr.h"

namespace {

constexpr uint8_t kMagic[] = {'O', 'R', 'B', 'K'};
constexpr uint8_t kOldMagic[] = {'R', 'A', 'D', 'O'};

constexpr char16_t kShortFileText[] = u"The file is shorter than its header:\n";
constexpr char16_t kBadRecordText[] = u"The drawing is damaged; it was read up to the record at offset %1 of:\n%2";
constexpr char16_t kBadStreamText[] = u"The compressed drawing data is damaged:\n";
constexpr char16_t kTooBigStreamText[] =
    u"The compressed drawing data expands far beyond any drawing of its size; it was not opened:\n";
constexpr char16_t kTooDeepText[] =
    u"Objects nested more than %1 levels deep were read into the deepest level kept:\n%2";

// The expanded record area starts at this many times the compressed bytes.
constexpr size_t kExpandFactor = 4;

bool HasMagic(const uint8_t* bytes, size_t size)
{
    return size >= sizeof(kMagic) &&
        (std::memcmp(bytes, kMagic, sizeof(kMagic)) == 0 || std::memcmp(bytes, kOldMagic, sizeof(kOldMagic)) == 0);
}

// The decompressor's input: the whole compressed remainder at once.
struct ExpandInput {
    const uint8_t* bytes;
    size_t size;
};

size_t TakeInput(void* ctx, const uint8_t** bytes)
{
    auto* in = static_cast<ExpandInput*>(ctx);
    *bytes = in->bytes;
    return std::exchange(in->size, 0);
}

// The output grows by doubling and refuses to pass its limit: the moment a
// block would carry it past, the expansion stops.
struct ExpandOutput {
    std::vector<uint8_t> bytes;
    size_t used = 0;
    size_t limit = 0;
    bool tooBig = false;
};

int PutOutput(void* ctx, const uint8_t* bytes, size_t count)
{
    auto* out = static_cast<ExpandOutput*>(ctx);
    if (count > out->limit - out->used) {
        out->tooBig = true;
        return 1;
    }
    if (out->used + count > out->bytes.size()) {
        size_t grown = std::max<size_t>(out->bytes.size(), 1);
        while (grown < out->used + count)
            grown *= 2;
        out->bytes.resize(std::min(grown, out->limit));
    }
    std::copy(bytes, bytes + count, out->bytes.begin() + static_cast<ptrdiff_t>(out->used));
    out->used += count;
    return 0;
}

enum class Expanded { Ok, Damaged, TooBig };

Expanded Expand(const uint8_t* bytes, size_t size, std::vector<uint8_t>* out)
{
    ExpandInput in{bytes, size};
    ExpandOutput expanded;
    expanded.limit = KvwExpandLimit(size);
    expanded.bytes.resize(std::min(std::max<size_t>(size, 1) * kExpandFactor, expanded.limit));
    if (DclExplode(TakeInput, &in, PutOutput, &expanded) != kDclOk)
        return expanded.tooBig ? Expanded::TooBig : Expanded::Damaged;
    expanded.bytes.resize(expanded.used);
    *out = std::move(expanded.bytes);
    return Expanded::Ok;
}

void DamagedAt(CKvwFile* doc, size_t offset)
{
    ObjRef<IStr> text(MakeStr());
    StrFormat(text.Get(), u"is", kBadRecordText, static_cast<uint32_t>(offset), doc->DocGetName());
    KvwOpenFileAlert(text->StrText());
}

// The record at st.pos: its length word and type, and the sub-code of the
// records that have one. False when the record is not whole: below its
// frame, or past the end of the data.
bool ReadFrame(const KvwReadState& st, uint32_t* length, uint32_t* type, uint32_t* sub)
{
    CBlockReader in(st.data + st.pos, st.size - st.pos);
    *length = in.Get32();
    if (!in.Ok() || *length > st.size - st.pos)
        return false;
    if (*length == kKvwOldCloseRecLen || *length == kKvwSubListRecLen) {
        *type = *length == kKvwSubListRecLen ? in.Get8() : kKvwCloseCode;
        return true;
    }
    bool wide = st.version >= kKvwNewHeaderVersion;
    *type = wide ? in.Get16() : in.Get8();
    if (!in.Ok() || *length < KvwFrameBytes(st.version, *type))
        return false;
    *sub = 0;
    if (KvwHasSubCode(*type))
        *sub = wide ? in.Get16() : in.Get8();
    return in.Ok();
}

enum class Pass { Tables, Objects, Only };

// One walk over the records. Sub-list records move the parent; a record
// that is not whole ends the walk, keeping what was read. False when the
// walk stopped there (at st.pos).
bool Walk(KvwReadState& st, Pass pass)
{
    st.parent = st.doc->DocGetEntList();
    st.last = nullptr;
    st.depth = 0;
    st.beyond = 0;
    st.skipping = 0;
    st.pos = 0;
    while (st.pos < st.size) {
        uint32_t length = 0;
        uint32_t type = 0;
        uint32_t sub = 0;
        if (!ReadFrame(st, &length, &type, &sub))
            return false;
        if (length == kKvwSubListRecLen || length == kKvwOldCloseRecLen) {
            if (type == kKvwOpenCode)
                OpenSubList(st);
            else if (type == kKvwCloseCode)
                CloseSubList(st);
        } else if (st.skipping == 0) {
            bool tableRec = type == kKvwTableRecType;
            bool dispatch = pass == Pass::Only || (pass == Pass::Tables) == tableRec;
            if (dispatch)
                MakeObjectFromRecord(st, type, sub, &length);
            else
                st.last = nullptr;
        }
        st.pos += length;
    }
    return true;
}

void FinishRead(CKvwFile* doc, KvwReadState& st)
{
    if (st.noted)
        doc->Msg(MSG_DocRaiseNextId, MsgParm(st.noted));
    IMObject* common = doc->CommonSheet();
    if (common && !doc->Msg(MSG_DocGetCurSheetObj, nullptr)) {
        if (MsgU32(common->Msg(MSG_DbId, nullptr)) == 0)
            doc->Msg(MSG_DocAssignId, common);
        doc->Msg(MSG_DocSetCurSheet, common);
    }
    doc->SetLoading(false);
    MSGS_DbSendAll all{MSG_DocPostLoad, MsgParm(st.version)};
    doc->Msg(MSG_DbSendAll, &all);
    MakeDefaultTables(doc);
    doc->Msg(MSG_DocPostLoad, MsgParm(st.version));
    if (IMObject* plugins = pgp[hXPList])
        plugins->Msg(MSG_DbSendAll, &all);
    doc->ClearModified();
}

} // namespace

void OpenSubList(KvwReadState& st)
{
    if (st.skipping != 0 || !st.last) {
        ++st.skipping;
        return;
    }
    // Deeper than the stack of saved parents, objects go on into the deepest
    // parent kept: a hostile file cannot build a tree too deep to draw,
    // save or release. The COMMON sheet made for the reading holds the top
    // objects a level down, as a stored sheet's sub-list does, and counts as
    // one: a drawing folded here and saved reads back as the same tree.
    IMObject* root = st.depth == 0 ? st.parent : st.saved[0];
    const uint32_t level = st.depth + (root != st.doc->DocGetEntList() ? 1 : 0);
    if (level >= kKvwMaxDepth) {
        ++st.beyond;
        if (!st.toldBeyond) {
            st.toldBeyond = true;
            ObjRef<IStr> text(MakeStr());
            StrFormat(text.Get(), u"is", kTooDeepText, kKvwMaxDepth, st.doc->DocGetName());
            KvwOpenFileAlert(text->StrText());
        }
        return;
    }
    st.saved[st.depth++] = st.parent;
    st.parent = st.last;
}

void CloseSubList(KvwReadState& st)
{
    if (st.skipping != 0) {
        --st.skipping;
        return;
    }
    if (st.beyond > 0)
        --st.beyond;
    else if (st.depth > 0)
        st.parent = st.saved[--st.depth];
}

size_t KvwExpandLimit(size_t size)
{
    size_t byRatio = size > kKvwMaxExpanded / kKvwMaxExpandRatio ? kKvwMaxExpanded : size * kKvwMaxExpandRatio;
    return std::min(kKvwMaxExpanded, std::max(byRatio, kKvwMinExpandLimit));
}

bool ReadDrawingFile(CKvwFile* doc)
{
    if (!doc)
        return false;
    pgp[hCurDoc] = doc;
    void* data = nullptr;
    uint32_t size = 0;
    bool ok = SvcReadFile(doc->DocGetName(), &data, &size) && data;
    if (ok)
        ok = ReadDrawingImage(doc, static_cast<const uint8_t*>(data), size);
    if (data)
        if (auto* sys = GPObj<ISystem>(hSystem))
            sys->SysFree(data);
    // A document that was not read is released by its opener: nothing
    // global may point at it.
    if (!ok && pgp[hCurDoc] == doc)
        pgp[hCurDoc] = nullptr;
    return ok;
}

bool ReadDrawingImage(CKvwFile* doc, const uint8_t* bytes, size_t size)
{
    if (!doc || !bytes)
        return false;
    KvwReadState st;
    st.doc = doc;
    bool compressed = false;
    size_t headerSize = 0;
    if (HasMagic(bytes, size)) {
        headerSize = kKvwNewHeaderSize;
        if (size >= headerSize) {
            std::copy(bytes, bytes + headerSize, doc->FileHeader());
            st.version = uint32_t{bytes[kKvwNewVersionAt]} | (uint32_t{bytes[kKvwNewVersionAt + 1]} << 8);
            compressed = bytes[kKvwNewCompressedAt] == 1;
        }
    } else {
        headerSize = kKvwOldHeaderSize;
        if (size >= headerSize) {
            st.version = bytes[kKvwOldVersionAt];
            compressed = bytes[kKvwOldCompressedAt] != 0;
            doc->SetOldFile(bytes[kKvwOldIdsKeptAt] == 0);
        }
    }
    if (size < headerSize) {
        KvwOpenFileAlert(kShortFileText, doc->DocGetName());
        return false;
    }
    doc->SetLoading(true);
    // The header record is read into this one; a file without one keeps
    // its defaults.
    if (!doc->DocGetIBlock(IBLOCK_HEADER))
        MakeKvwHdr(doc);
    std::vector<uint8_t> expanded;
    st.data = bytes + headerSize;
    st.size = size - headerSize;
    if (compressed) {
        Expanded how = Expand(st.data, st.size, &expanded);
        if (how != Expanded::Ok) {
            doc->SetLoading(false);
            KvwOpenFileAlert(how == Expanded::TooBig ? kTooBigStreamText : kBadStreamText, doc->DocGetName());
            return false;
        }
        doc->FileHeader()[kKvwNewCompressedAt] = 0;
        st.data = expanded.data();
        st.size = expanded.size();
    }
    // Offsets in alerts count from the file's first byte when the records
    // lie in it, from the first expanded byte otherwise.
    size_t areaOffset = compressed ? 0 : headerSize;
    // Every record takes at least a byte of the area: its ids lie within
    // the header's allowance, one leap past it and as many ids as the area
    // has bytes.
    const uint64_t counter = MsgU32(doc->Msg(MSG_DocRaiseNextId, MsgParm(0)));
    doc->SetIdCeiling(static_cast<uint32_t>(std::min<uint64_t>(counter + 2 * kKvwMaxIdLeap + st.size, UINT32_MAX)));
    bool whole = st.version < kKvwNewHeaderVersion ? Walk(st, Pass::Tables) && Walk(st, Pass::Objects)
                                                   : Walk(st, Pass::Only);
    doc->SetIdCeiling(0);
    if (!whole)
        DamagedAt(doc, areaOffset + st.pos);
    st.parent = doc->DocGetEntList();
    FinishRead(doc, st);
    doc->SetOldFile(false);
    return true;
}
