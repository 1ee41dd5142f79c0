/*
 * Keeps a settings file as a list of rows in file order. The constructor reads the file, and each
 * header line or key=value line becomes one row. The destructor records the application's identity
 * and writes every row back. Each getter goes through Lookup, which finds a key under its section;
 * when the key is missing, Lookup inserts the default as a new row, so the default reaches the
 * file at the end of the run. Numbers are parsed from the found text by the services object's
 * readers. The rows own their IStr texts, and only the manager made without a path registers
 * itself in the global table.
 */
#include "settings/CSettingsMgr.h"

#include <cstring>
#include <string>
#include <string_view>

#include "basekit/services/Services.h"
#include "basekit/strings/IStr.h"
#include "basekit/system/ISystem.h"
#include "strings/SvcCall.h"
#include "basekit/services/SvcExpandedPath.h"

namespace {

// The file of the program's own manager. The constructor expands the leading variable and keeps
// the raw text when the expansion comes back empty.
constexpr char16_t kSettingsPath[] = u"%UserAppData/settings.ini";
// Tells Lookup, through Find's insertAt, that the section has no header row yet, so Lookup must
// append one.
constexpr size_t kNoSection = static_cast<size_t>(-1);

// A number of the text, read by the services object's reader of its kind.
template <class Rec, class T>
bool ParseNumber(uint32_t id, const char16_t* text, T* out)
{
    // The reader gets the cursor's address, so it may move the cursor. Only its non-zero answer
    // counts as a parsed number.
    const char16_t* cursor = text;
    Rec m{&cursor, out, nullptr};
    return MsgI32(SvcCall(id, &m)) != 0;
}

// Refuses texts that would break the line format when written back. A null text holds none of the
// characters.
bool HasAny(const char16_t* text, std::u16string_view chars)
{
    return text && std::u16string_view(text).find_first_of(chars) != std::u16string_view::npos;
}

// Compares without case. A null on either side never matches, so a header row never matches a key
// and a data row never matches a section.
bool SameText(IStr* s, const char16_t* text)
{
    return s && text && s->StrCompareNoCase(text) == 0;
}

IStr* Copy(const char16_t* text)
{
    return text ? MakeStr(text) : nullptr;
}

// The user's settings folder may not exist before the first run ends.
void MakeFolderOf(const char16_t* path)
{
    std::u16string folder(path);
    const size_t slash = folder.find_last_of(u"/\\");
    // A path with no separator, or with one only in front, has no folder to make.
    if (slash == std::u16string::npos || slash == 0)
        return;
    folder.erase(slash);
    // The folder is created only when it is not one already, and the creation's result is not
    // checked.
    if (ISystem* sys = KvSystem(); sys && !sys->SysIsFolder(folder.c_str()))
        sys->SysCreateDir(folder.c_str());
}

void ReleaseStr(IStr* s)
{
    if (s)
        s->Release();
}

} // namespace

ISettingsMgr* MakeSettingsMgr()
{
    auto* mgr = new CSettingsMgr(kSettingsPath);
    // Registering the manager lets other managers' OnStoreAppInfo find it, and lets the destructor
    // clear the slot.
    pgp[hSettingsMgr] = mgr;
    return mgr;
}

ISettingsMgr* MakeSettingsMgr(const char16_t* path)
{
    // A manager of another file is not registered, and a null path gives no manager.
    return path ? new CSettingsMgr(path) : nullptr;
}

CSettingsMgr::CSettingsMgr(const char16_t* path) : m_path(nullptr)
{
    const std::u16string expanded = SvcExpandedPath(path);
    // m_path must be set before Read, which takes the file's name from it.
    m_path = MakeStr(expanded.empty() ? path : expanded.c_str());
    Read();
}

CSettingsMgr::~CSettingsMgr()
{
    // Runs before Write, so that when this manager is the target, the identity rows reach the file
    // in the same run.
    OnStoreAppInfo();
    Write();
    for (Row& r : m_rows) {
        ReleaseStr(r.section);
        ReleaseStr(r.key);
        ReleaseStr(r.value);
    }
    ReleaseStr(m_path);
    // The slot is cleared only when it still holds this manager, so another registered manager
    // stays.
    if (pgp[hSettingsMgr] == this)
        pgp[hSettingsMgr] = nullptr;
}

void* CSettingsMgr::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_StgStoreAppInfo: return OnStoreAppInfo();
    case MSG_StgGetText: return OnGetText(MPPTR);
    case MSG_StgGetInt:
    case MSG_StgGetInt2: return OnGetInt(MPPTR);
    case MSG_StgGetInt64:
    case MSG_StgGetInt64b: return OnGetInt64(MPPTR);
    case MSG_StgGetDbl: return OnGetDbl(MPPTR);
    case MSG_StgSetText: return OnSetText(MPPTR);
    }
    return IM_RTN_IGNORED;
}

// ---- The file ----------------------------------------------------------------

void CSettingsMgr::Read()
{
    // A missing or unreadable file leaves no rows, and Write then creates the file.
    auto* text = static_cast<IStr*>(SvcCall(MSG_SvcReadText, const_cast<char16_t*>(m_path->StrText())));
    if (!text)
        return;
    std::u16string_view all(text->StrText(), text->StrLength());
    while (!all.empty()) {
        // Example: "a=1\r\nb=2" gives the line "a=1" and the rest "\nb=2". The rest's empty first
        // line matches neither branch below and is skipped, so CRLF and LF files both read.
        const size_t eol = all.find_first_of(u"\r\n");
        std::u16string_view line = all.substr(0, eol);
        all = eol == std::u16string_view::npos ? std::u16string_view() : all.substr(eol + 1);

        const size_t first = line.find_first_not_of(u" \t");
        // Blanks before "[" are allowed. The name ends at the first "]" or at the line's end, and
        // text after "]" is lost; for example, "  [Main] x" gives "Main".
        if (first != std::u16string_view::npos && line[first] == u'[') {
            std::u16string_view name = line.substr(first + 1);
            name = name.substr(0, name.find(u']'));
            const std::u16string section(name);
            AddRow(section.c_str(), nullptr, nullptr, m_rows.size());
            continue;
        }
        // Only the first "=" splits the line, so "a=b=c" gives key "a" and value "b=c". Blanks
        // around the key stay part of it. Rows before any header are kept and written back, but
        // Find never reaches them because its search starts at a header.
        const size_t eq = line.find(u'=');
        if (eq == std::u16string_view::npos || eq == 0)
            continue;   // no data row: dropped, and not written back
        const std::u16string key(line.substr(0, eq));
        const std::u16string value(line.substr(eq + 1));
        AddRow(nullptr, key.c_str(), value.c_str(), m_rows.size());
    }
    text->Release();
}

void CSettingsMgr::Write()
{
    IStr* out = MakeStr();
    if (!out)
        return;
    // The rows are written in their list order, so the file keeps the layout that was read, plus
    // any inserted rows.
    for (const Row& r : m_rows) {
        if (r.section) {
            out->StrAppend(u"[");
            out->StrAppendStr(r.section);
            out->StrAppend(u"]\n");
        } else {
            out->StrAppendStr(r.key);
            out->StrAppend(u"=");
            out->StrAppendStr(r.value);
            out->StrAppend(u"\n");
        }
    }
    out->StrSetLineEnds(STR_LE_CRLF2);
    // The folder is made just before the write, since it may not exist on a first run.
    MakeFolderOf(m_path->StrText());
    // A failed write is not reported: the settings of this run are lost, the
    // old file stays as it was.
    MSGS_SvcWriteText w{m_path->StrText(), out, SVCWRITE_PRIVATE};
    SvcCall(MSG_SvcWriteText, &w);
    out->Release();
}

// ---- Rows ----------------------------------------------------------------------

void CSettingsMgr::AddRow(const char16_t* section, const char16_t* key, const char16_t* value, size_t at)
{
    // An at equal to the row count appends. Copy leaves null texts null, so a header row's key and
    // value are null.
    m_rows.insert(m_rows.begin() + static_cast<std::ptrdiff_t>(at), Row{Copy(section), Copy(key), Copy(value)});
}

CSettingsMgr::Row* CSettingsMgr::Find(const char16_t* section, const char16_t* key, size_t* insertAt)
{
    *insertAt = kNoSection;
    size_t i = 0;
    // Finds the first header whose name matches without case. A later header with the same name is
    // never searched.
    while (i < m_rows.size() && !SameText(m_rows[i].section, section))
        ++i;
    if (i == m_rows.size())
        return nullptr;
    // Scans the section's data rows up to the next header. Example: with rows [A], x=1, [B],
    // Find("A","y") stops at index 2 and sets insertAt to 2, so a new y goes before [B].
    for (++i; i < m_rows.size() && !m_rows[i].section; ++i) {
        if (SameText(m_rows[i].key, key))
            return &m_rows[i];
    }
    *insertAt = i;   // right after the section's last data row
    return nullptr;
}

const char16_t* CSettingsMgr::Lookup(const char16_t* section, const char16_t* key, const char16_t* dflt)
{
    // Without a section or a key, nothing is looked up or stored.
    if (!section || !key)
        return dflt;
    size_t at;
    // A found row's value wins over the default. The pointer returned points into that row's
    // string.
    if (Row* row = Find(section, key, &at))
        return row->value->StrText();
    // What would split into other rows when written back is not kept.
    if (HasAny(section, u"]\r\n") || HasAny(key, u"=\r\n") || HasAny(dflt, u"\r\n") || !key[0])
        return dflt;
    // For a missing section, a header is appended at the end and the key goes right after it.
    if (at == kNoSection) {
        AddRow(section, nullptr, nullptr, m_rows.size());
        at = m_rows.size();
    }
    // A null default is stored as an empty value but returned as null. Later lookups of the key
    // then answer the empty text.
    AddRow(nullptr, key, dflt ? dflt : u"", at);
    return dflt;
}

// ---- Messages ------------------------------------------------------------------

void* CSettingsMgr::OnGetText(MSGP)
{
    MPARMPTR(const MSGS_StgGetText*, m);
    if (!m)
        return IM_RTN_NULL;
    return const_cast<char16_t*>(Lookup(m->section, m->key, m->text));
}

void* CSettingsMgr::OnGetInt(MSGP)
{
    MPARMPTR(const MSGS_StgGetInt*, m);
    // dflt is the text parsed when the key is missing. The reply tells only whether parsing
    // succeeded; the number itself goes to m->out.
    return m ? MRTNVAL(ParseNumber<MSGS_SvcParseInt>(MSG_SvcParseInt, Lookup(m->section, m->key, m->dflt), m->out)) : IM_RTN_FALSE;
}

void* CSettingsMgr::OnGetInt64(MSGP)
{
    MPARMPTR(const MSGS_StgGetInt64*, m);
    return m ? MRTNVAL(ParseNumber<MSGS_SvcParseInt64>(MSG_SvcParseInt64, Lookup(m->section, m->key, m->dflt), m->out)) : IM_RTN_FALSE;
}

void* CSettingsMgr::OnGetDbl(MSGP)
{
    MPARMPTR(const MSGS_StgGetDbl*, m);
    return m ? MRTNVAL(ParseNumber<MSGS_SvcParseDbl>(MSG_SvcParseDbl, Lookup(m->section, m->key, m->dflt), m->out)) : IM_RTN_FALSE;
}

void* CSettingsMgr::OnSetText(MSGP)
{
    MPARMPTR(const MSGS_StgSetText*, m);
    if (!m || !m->section || !m->key)
        return IM_RTN_NOTHING;
    if (HasAny(m->text, u"\r\n"))
        return IM_RTN_NOTHING;
    size_t at;
    // An existing row changes in place, and a null text becomes an empty value.
    if (Row* row = Find(m->section, m->key, &at)) {
        row->value->StrSet(m->text ? m->text : u"");
        return IM_RTN_NOTHING;
    }
    // For a new key, Lookup stores m->text as its default, with the same refusals of an unusable
    // section or key.
    Lookup(m->section, m->key, m->text);
    return IM_RTN_NOTHING;
}

void* CSettingsMgr::OnStoreAppInfo()
{
    IMObject* app = pgp[hApplication];
    if (!app)
        return IM_RTN_NOTHING;
    // A manager of another file records the identity through the program's
    // own settings, or in itself when there are none.
    IMObject* target = pgp[hSettingsMgr] ? pgp[hSettingsMgr] : this;
    // Null values are skipped, so identity fields the application does not give leave the rows as
    // they were.
    auto set = [target](const char16_t* key, const char16_t* value) {
        if (value) {
            MSGS_StgSetText m{u"Application", key, value};
            target->Msg(MSG_StgSetText, &m);
        }
    };
    set(u"Name", static_cast<const char16_t*>(app->Msg(MSG_AppGetName, nullptr)));
    set(u"Version", static_cast<const char16_t*>(app->Msg(MSG_AppGetVersion, nullptr)));
    if (const auto* date = static_cast<const char*>(app->Msg(MSG_AppGetBuildDate, nullptr))) {
        char16_t wide[kSvcMaxPath] = {};
        // The length is capped one below the buffer's size, so the zero-filled array keeps a
        // terminator after the conversion.
        MSGS_SvcAToW w{wide, date, static_cast<uint32_t>(strnlen(date, kSvcMaxPath - 1))};
        SvcCall(MSG_SvcAToW, &w);
        set(u"Date", wide);
    }
    return IM_RTN_NOTHING;
}
