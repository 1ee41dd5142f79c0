/*
 * Collects the text files that match a set of path patterns and whose contents hold every required
 * text. Specs and required texts are added first. The build walks each spec's folder through the
 * system object, which calls this group back with MSG_SysFileFound for each entry found. Each
 * match is kept as an entry holding its path, its LF-ended text and its flags. The build runs
 * once, and until it does, Count is zero, so the entry, find and mark messages see an empty group.
 * Two independent mark flags select entries by text and are walked with a cursor the caller keeps;
 * the save writes back entries flagged as changed, with CRLF line ends.
 */
#include "filegroups/CFileGroup.h"

#include <new>

#include "basekit/core/ObjRef.h"
#include "basekit/services/Services.h"
#include "basekit/system/ISystem.h"

namespace {

constexpr uint32_t kEntryGrowStep = 4096;
// Entries the build leaves out: anything but a plain, writable, visible file.
constexpr uint32_t kSkippedBits =
    SYSFILE_SYSTEM | SYSFILE_HIDDEN | SYSFILE_FOLDER_START | SYSFILE_READONLY | SYSFILE_FOLDER_END;

} // namespace

CFileGroup* CFileGroup::Make()
{
    // Each array element is one FGRPENTRY stored by value, and kEntryGrowStep is passed as the
    // array's grow step.
    ObjRef<IArray> entries(MakeArray(sizeof(FGRPENTRY), kEntryGrowStep, alignof(FGRPENTRY)));
    if (!entries)
        return nullptr;
    CFileGroup* group = new (std::nothrow) CFileGroup(entries.Get());
    if (group)
        entries.Detach();   // the group holds it now
    return group;
}

CFileGroup::CFileGroup(IArray* entries) : m_entries(entries) {}

CFileGroup::~CFileGroup()
{
    // The group owns every spec string, every required text and each entry's path and text
    // strings, and releases them all here.
    for (uint32_t i = 0; i < m_specCount; ++i)
        m_specs[i]->Release();
    for (uint32_t i = 0; i < m_textCount; ++i)
        m_texts[i]->Release();
    const uint32_t n = m_entries->ArrayCount();
    for (uint32_t i = 0; i < n; ++i) {
        FGRPENTRY* e = At(i);
        e->path->Release();
        e->text->Release();
    }
    m_entries->Release();
}

void* CFileGroup::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_FGrpIs: return IM_RTN_TRUE;
    case MSG_FGrpAddSpec: return OnAddSpec(MPPTR);
    case MSG_FGrpAddText: return OnAddText(MPPTR);
    case MSG_FGrpBuild: return OnBuild();
    case MSG_FGrpCount: return MRTNVAL(Count());
    case MSG_FGrpEntry: return OnEntry(MPPTR);
    case MSG_FGrpTotalLen: return OnTotalLen();
    case MSG_FGrpFind: return OnFind(MPPTR);
    case MSG_FGrpClearMarkA: return OnClearMark(&FGRPENTRY::markA);
    case MSG_FGrpMarkA: return OnMark(&FGRPENTRY::markA, MPPTR);
    case MSG_FGrpNextMarkA: return OnNextMark(&FGRPENTRY::markA, MPPTR);
    case MSG_FGrpClearMarkB: return OnClearMark(&FGRPENTRY::markB);
    case MSG_FGrpMarkB: return OnMark(&FGRPENTRY::markB, MPPTR);
    case MSG_FGrpNextMarkB: return OnNextMark(&FGRPENTRY::markB, MPPTR);
    case MSG_FGrpMarkChanged: return OnMarkChanged(MPPTR);
    case MSG_FGrpSaveChanged: return OnSaveChanged();
    case MSG_SysFileFound: return OnFileFound(MPPTR);
    }
    return IM_RTN_IGNORED;
}

uint32_t CFileGroup::Count()
{
    return m_built ? m_entries->ArrayCount() : 0;
}

FGRPENTRY* CFileGroup::At(uint32_t index)
{
    return static_cast<FGRPENTRY*>(m_entries->ArrayAt(index));
}

void* CFileGroup::OnAddSpec(MSGP)
{
    MPARMPTR(const char16_t*, spec);
    // A null spec, or one past kFGrpMaxSpecs, is dropped without notice.
    if (!spec || m_specCount >= kFGrpMaxSpecs)
        return IM_RTN_NOTHING;
    IStr* s = MakeStr(spec);
    if (!s)
        return IM_RTN_NOTHING;
    // The spec is expanded before it is stored, so the build splits the expanded form.
    s->StrExpandPath();
    m_specs[m_specCount++] = s;
    return IM_RTN_NOTHING;
}

void* CFileGroup::OnAddText(MSGP)
{
    MPARMPTR(const char16_t*, text);
    // A null text, or one past kFGrpMaxTexts, is dropped, and so is one whose string cannot be
    // made.
    if (!text || m_textCount >= kFGrpMaxTexts)
        return IM_RTN_NOTHING;
    if (IStr* s = MakeStr(text))
        m_texts[m_textCount++] = s;
    return IM_RTN_NOTHING;
}

void* CFileGroup::OnBuild()
{
    // A second build does not walk again; it answers with the count from the first.
    if (m_built)
        return MRTNVAL(Count());
    ISystem* sys = GPObj<ISystem>(hSystem);
    IMObject* svc = pgp[hServices];
    // Without a system or services object nothing is walked, but the group is still marked built,
    // with no entries.
    for (uint32_t i = 0; sys && svc && i < m_specCount; ++i) {
        // Split "folder/pattern" at the file-name part.
        ObjRef<IStr> folder(m_specs[i]->StrClone());
        if (!folder)
            continue;
        const char16_t* name =
            static_cast<const char16_t*>(svc->Msg(MSG_SvcFileName, const_cast<char16_t*>(m_specs[i]->StrText())));
        ObjRef<IStr> pattern(MakeStr(name));
        if (!pattern)
            continue;
        folder->StrToFolder();
        MSGS_SysEnumFiles walk{this, MSG_SysFileFound, folder->StrText(), pattern->StrText(), 1, 0};
        sys->SysEnumFiles(&walk);
    }
    // The flag is set only after every spec has been walked, because OnFileFound refuses entries
    // once it is set and Count reads zero until then.
    m_built = true;
    return MRTNVAL(Count());
}

void* CFileGroup::OnFileFound(MSGP)
{
    MPARMPTR(MSGS_SysFileFound*, found);
    // A callback that arrives after the build adds nothing.
    if (m_built || !found || !found->path)
        return IM_RTN_NOTHING;
    // An entry passes only with SYSFILE_FILE set and none of kSkippedBits; for example, a
    // read-only file is skipped even when it matches the pattern.
    if (!(found->bits & SYSFILE_FILE) || (found->bits & kSkippedBits))
        return IM_RTN_NOTHING;
    IMObject* svc = pgp[hServices];
    ObjRef<IStr> text(svc ? static_cast<IStr*>(svc->Msg(MSG_SvcReadText, const_cast<char16_t*>(found->path))) : nullptr);
    if (!text)
        return IM_RTN_NOTHING;   // unreadable: passed over
    // The required texts are looked for in the text the entry holds, with LF
    // line ends: a file saved back with CRLF is then still in the group.
    text->StrSetLineEnds(STR_LE_LF);
    // A file needs every required text; with no required texts, each readable file is kept.
    if (!HasRequiredTexts(text.Get()))
        return IM_RTN_NOTHING;
    ObjRef<IStr> path(MakeStr(found->path));
    if (!path)
        return IM_RTN_NOTHING;
    const uint32_t index = m_entries->ArrayCount();
    // The entry records its own position in the array as its index, which OnMarkChanged later
    // reads to find it again.
    FGRPENTRY e{path.Get(), text.Get(), 1, 1, 0, static_cast<int32_t>(index)};
    if (m_entries->ArrayAppend(&e, 1)) {
        // The entry holds both now.
        path.Detach();
        text.Detach();
    }
    return IM_RTN_NOTHING;
}

bool CFileGroup::HasRequiredTexts(IStr* text)
{
    for (uint32_t i = 0; i < m_textCount; ++i) {
        // A negative StrFind result means the text was not found, and the first missing text
        // rejects the file.
        if (text->StrFind(m_texts[i]->StrText(), 0) < 0)
            return false;
    }
    return true;
}

void* CFileGroup::OnEntry(MSGP)
{
    const uintptr_t index = reinterpret_cast<uintptr_t>(MPPTR);
    // The pointer-sized parameter is read as the index; for example, 3 in a group of 3 entries
    // answers null.
    if (index >= Count())
        return IM_RTN_NULL;
    return At(static_cast<uint32_t>(index));
}

void* CFileGroup::OnTotalLen()
{
    uint32_t total = 0;
    const uint32_t n = Count();
    for (uint32_t i = 0; i < n; ++i)
        total += At(i)->text->StrLength();
    return MRTNVAL(total);
}

void* CFileGroup::OnFind(MSGP)
{
    MPARMPTR(IStr*, path);
    if (!path)
        return IM_RTN_NULL;
    const uint32_t n = Count();
    for (uint32_t i = 0; i < n; ++i) {
        FGRPENTRY* e = At(i);
        // Paths are compared without regard to case, and the first match wins.
        if (e->path->StrCompareNoCase2(path) == 0)
            return e;
    }
    return IM_RTN_NULL;
}

void* CFileGroup::OnClearMark(MarkField mark)
{
    const uint32_t n = Count();
    for (uint32_t i = 0; i < n; ++i)
        At(i)->*mark = 0;
    return IM_RTN_NOTHING;
}

void* CFileGroup::OnMark(MarkField mark, MSGP)
{
    MPARMPTR(const char16_t*, text);
    uint32_t marked = 0;
    const uint32_t n = Count();
    for (uint32_t i = 0; i < n; ++i) {
        FGRPENTRY* e = At(i);
        // A null text marks nothing new but still counts the entries already marked; for example,
        // two marked entries plus one new match answer 3.
        if (text && e->text->StrFind(text, 0) >= 0)
            e->*mark = 1;
        if (e->*mark)
            ++marked;
    }
    return MRTNVAL(marked);
}

void* CFileGroup::OnNextMark(MarkField mark, MSGP)
{
    MPARMPTR(int32_t*, cursor);
    if (!cursor)
        return IM_RTN_NULL;
    const uint32_t n = Count();
    // A cursor at zero or below starts from the first entry. The cursor is left just past each
    // answer, so repeated calls visit every marked entry and then answer null.
    for (uint32_t i = *cursor > 0 ? static_cast<uint32_t>(*cursor) : 0; i < n; ++i) {
        FGRPENTRY* e = At(i);
        if (e->*mark) {
            *cursor = static_cast<int32_t>(i + 1);
            return e;
        }
    }
    return IM_RTN_NULL;
}

void* CFileGroup::OnMarkChanged(MSGP)
{
    MPARMPTR(const FGRPENTRY*, given);
    // The index the given entry holds names the entry to mark.
    if (given && given->index >= 0 && static_cast<uint32_t>(given->index) < Count())
        At(static_cast<uint32_t>(given->index))->changed = 1;
    return IM_RTN_NOTHING;
}

void* CFileGroup::OnSaveChanged()
{
    // An entry whose write failed keeps its changed flag, so that its edits
    // are not lost, and is counted in the answer.
    uint32_t failed = 0;
    const uint32_t n = Count();
    for (uint32_t i = 0; i < n; ++i) {
        FGRPENTRY* e = At(i);
        if (!e->changed)
            continue;
        // CRLF applies only while writing, and LF is restored afterwards, so later marks, finds
        // and lengths still see LF text.
        e->text->StrSetLineEnds(STR_LE_CRLF);
        const bool written = e->text->StrAppendToFile(e->path->StrText());
        e->text->StrSetLineEnds(STR_LE_LF);
        if (written)
            e->changed = 0;
        else
            ++failed;
    }
    return MRTNVAL(failed);
}

IFileGroup* MakeFileGroup()
{
    return CFileGroup::Make();
}
