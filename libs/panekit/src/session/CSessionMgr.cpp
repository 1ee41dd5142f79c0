/*
 * Keeps the user interface's per-user settings in one SESSIONDATA record registered in the
 * hSessionMgr slot. The constructor fills defaults and reads session.ini through OnLoad, and the
 * destructor writes the record back through Save. ReadText walks the text line by line with a
 * bounded Cursor, matches each line against kKeys and parses its value with ReadNumber, ReadDouble
 * or ReadQuoted; WriteText produces the matching key=value lines ending in END. Other objects
 * reach the record and the default-font helpers through Msg, and OnEnumObjData reports the fields
 * to a metadata object. Saving stays off until MSG_SessAllowSave clears m_noSave.
 */
#include "ini/CIniMgr.h"
#include "session/CSessionMgr.h"

#include <charconv>
#include <cmath>
#include <string>

#include "basekit/log/ILogMgr.h"
#include "basekit/metadata/IMetadata.h"
#include "basekit/services/Services.h"
#include "basekit/services/SvcExpandedPath.h"
#include "basekit/strings/IStr.h"
#include "basekit/strings/NoCase.h"
#include "basekit/strlist/IStrList.h"
#include "panekit/fonts/IIntFontMgr.h"
#include "panekit/style/IUIStyleMgr.h"
#include "panekit/window/IWinMgr.h"
#include "panekit/window/WinIds.h"
#include "text/HexDigit.h"

namespace {

// Expanded through SvcExpandedPath both in OnLoad and in Save, so reading and writing name the
// same file.
constexpr char16_t kSessionFile[] = u"%UserAppData/session.ini";
constexpr char16_t kLoadingLog[] = u"Loading session.ini file: ";
constexpr char16_t kSaveFailedLog[] = u"Could not write session.ini: ";
// OnElapsed divides clock differences by this and OnTimeAt multiplies back, so the two are inverse
// up to truncation.
constexpr uint64_t kTicksPerTenth = 1000000;
// Stored in place of a ROLLOVERDELAY of 1 read from the file; every other value is kept as read.
constexpr int32_t kRolloverDelayOne = 400;
// The largest number a numeric key stores; larger values stop here instead
// of turning negative.
constexpr uint32_t kMaxNumber = 0x7FFFFFFF;
// Upper bound ReadDouble clamps the auto-save minutes to; the lower bound is 0.
constexpr double kMaxAutoSaveMinutes = 1.0e6;
// Metadata types of the reported fields.
constexpr uint32_t kMdFlag = 10;
constexpr uint32_t kMdInt = 16;
constexpr uint32_t kMdEnum = 19;
constexpr uint32_t kMdTime = 22;
constexpr uint32_t kMdDouble = 31;
constexpr uint32_t kMdPath = 50;
constexpr uint32_t kMdText = 55;
constexpr uint32_t kMdGroup = 199;
constexpr uint32_t kMdAltColor = 1;

// The keys read, in the order they are matched; "END" carries no "=", so
// any line starting with those letters ends the reading.
enum Key {
    K_RBTYPE, K_MBTYPE, K_MAINMENU, K_SAVECOMPRESSED, K_EDITREDRAW, K_OBJACTIONS, K_CVTMERGELAYER,
    K_UNTITLEDDOCWINS, K_END, K_TTWAITMS, K_TTSHOWMS, K_ASAVEMIN, K_DFLTFONT, K_ROLLOVERDELAY, K_CANANIMATE,
    K_CVTOLDENTS, K_PSMENUWIDTH, K_ANTIALIASING, K_UIDOC, K_INSIDETOOLBARS, K_CLIPBDWIDTH, K_CLIPBDHEIGHT,
    K_NEWSDATE, K_UISTYLENAME, K_TEXTHEIGHT, K_WEEKSTARTS, K_SYSFILEDLGS, K_ROLLOVERALWAYS, K_ROLLOVERDRAG,
};
// Indexed by Key, so entries must stay in the enum's order; each text includes its '=', so
// ROLLOVERDELAY= cannot match a line of ROLLOVERALWAYS=.
constexpr const char16_t* kKeys[] = {
    u"RBTYPE=", u"MBTYPE=", u"MAINMENU=", u"SAVECOMPRESSED=", u"EDITREDRAW=", u"OBJACTIONS=",
    u"CVTMERGELAYER=", u"UNTITLEDDOCWINS=", u"END", u"TTWAITMS=", u"TTSHOWMS=", u"ASAVEMIN=", u"DFLTFONT=",
    u"ROLLOVERDELAY=", u"CANANIMATE=", u"CVTOLDENTS=", u"PSMENUWIDTH=", u"ANTIALIASING=", u"UIDOC=",
    u"INSIDETOOLBARS=", u"CLIPBDWIDTH=", u"CLIPBDHEIGHT=", u"NEWSDATE=", u"UISTYLENAME=", u"TEXTHEIGHT=",
    u"WEEKSTARTS=", u"SYSFILEDLGS=", u"ROLLOVERALWAYS=", u"ROLLOVERDRAG=",
};

// A bounded cursor over the text.
struct Cursor {
    const char16_t* p;
    const char16_t* end;
    bool AtEnd() const { return p >= end; }
    bool AtLineEnd() const { return p >= end || *p == u'\r' || *p == u'\n'; }
    bool StartsWith(const char16_t* word) const
    {
        // Compares only up to the cursor's end, so a key cut short by the end of the text does not
        // match; the cursor does not move.
        const char16_t* q = p;
        for (; *word; ++word, ++q)
            if (q >= end || *q != *word)
                return false;
        return true;
    }
    void SkipBlanks()
    {
        while (p < end && (*p == u' ' || *p == u'\t'))
            ++p;
    }
    // Past the next line end: CR, LF or CR LF.
    void NextLine()
    {
        while (!AtLineEnd())
            ++p;
        if (p < end && *p == u'\r')
            ++p;
        if (p < end && *p == u'\n')
            ++p;
    }
};

// Decimal digits, or hexadecimal once an "X" is met; no digit gives 0.
int32_t ReadNumber(Cursor& c)
{
    c.SkipBlanks();
    uint64_t v = 0;
    bool hex = false;
    while (!c.AtLineEnd()) {
        const char16_t ch = *c.p;
        // The first x or X switches the rest to base 16: "0x1F" reads 0, then 1 and F as 1*16+15 =
        // 31.
        if (!hex && (ch == u'x' || ch == u'X')) {
            hex = true;
            ++c.p;
            continue;
        }
        const int d = HexDigitValue(ch);
        // A character HexDigitValue rejects, or a letter before the switch, ends the number and is
        // left for NextLine, so "-5" reads as 0.
        if (d < 0 || (!hex && d > 9))
            break;
        v = v * (hex ? 16 : 10) + uint64_t(d);
        // Clamped after each digit, so v stays small enough to multiply again and the int32_t cast
        // stays non-negative: "99999999999" stores 2147483647.
        if (v > kMaxNumber)
            v = kMaxNumber;
        ++c.p;
    }
    return int32_t(v);
}

// A number in the C locale; false leaves the value unchanged.
bool ReadDouble(Cursor& c, double* out)
{
    c.SkipBlanks();
    std::string ascii;
    // Copies at most 64 characters that can belong to a number; the cursor itself is not moved,
    // NextLine skips the text afterwards.
    for (const char16_t* q = c.p; q < c.end && ascii.size() < 64; ++q) {
        const char16_t ch = *q;
        if (!((ch >= u'0' && ch <= u'9') || ch == u'.' || ch == u'-' || ch == u'+' || ch == u'e' || ch == u'E'))
            break;
        ascii += char(ch);
    }
    double v = 0;
    const auto r = std::from_chars(ascii.data(), ascii.data() + ascii.size(), v);
    // from_chars takes no leading '+', so "+5" fails and keeps the old value, as does an
    // out-of-range exponent; otherwise "-3" stores 0 and "2.5" stores 2.5.
    if (r.ec != std::errc() || r.ptr == ascii.data() || !std::isfinite(v))
        return false;
    *out = std::fmin(std::fmax(v, 0.0), kMaxAutoSaveMinutes);
    return true;
}

// A double-quoted string: "\\", "\n", "\r", a backslash before any other
// character gives that character, two quotes give one. A value without an
// opening quote is empty; a line end before the closing quote ends it.
std::u16string ReadQuoted(Cursor& c)
{
    std::u16string s;
    if (c.AtLineEnd() || *c.p != u'"')
        return s;
    ++c.p;
    while (!c.AtLineEnd()) {
        char16_t ch = *c.p++;
        if (ch == u'"') {
            // Two quotes in a row give one quote and reading goes on; a single quote closes the
            // string and the rest of the line is skipped by the caller's NextLine.
            if (!c.AtLineEnd() && *c.p == u'"') {
                ++c.p;
            } else {
                break;
            }
        } else if (ch == u'\\' && !c.AtLineEnd()) {
            ch = *c.p++;
            if (ch == u'n')
                ch = u'\n';
            else if (ch == u'r')
                ch = u'\r';
        }
        // Characters past the limit are still consumed but dropped, so a 1500-character value
        // keeps its first 1024.
        if (s.size() < CSessionMgr::kMaxStringValue)
            s += ch;
    }
    return s;
}

// A missing string object is left alone, so a value read for it is discarded.
void SetStr(IStr* s, const std::u16string& v)
{
    if (s)
        s->StrSet(v.c_str());
}

// to_string gives ASCII digits and '-', which widen character by character into UTF-16 unchanged.
std::u16string Num(int64_t v)
{
    const std::string s = std::to_string(v);
    return std::u16string(s.begin(), s.end());
}

// Pairs with ReadQuoted: a quote is written as backslash-quote, which ReadQuoted's backslash rule
// turns back into a quote; a null text gives an empty pair of quotes.
std::u16string Quoted(const char16_t* text)
{
    std::u16string out = u"\"";
    for (const char16_t* p = text ? text : u""; *p; ++p) {
        switch (*p) {
        case u'\n': out += u"\\n"; break;
        case u'\r': out += u"\\r"; break;
        case u'"': out += u"\\\""; break;
        case u'\\': out += u"\\\\"; break;
        default: out += *p;
        }
    }
    return out + u"\"";
}

const char16_t* TextOf(IStr* s)
{
    return s ? s->StrText() : u"";
}

// Null when no internal font manager is registered or it gives no list; each caller checks for
// that.
IStrList* FontList()
{
    IMObject* fonts = pgp[hIntFontMgr];
    return fonts ? static_cast<IStrList*>(fonts->Msg(MSG_IntFontGetList, nullptr)) : nullptr;
}

bool CtrlHeld()
{
    IMObject* mgr = pgp[hWinMgr];
    return mgr && MsgBool(mgr->Msg(MSG_WinMgrIsCtrlDown, nullptr));
}

} // namespace

// Refuses without the global table or when a manager is already registered; the constructor itself
// fills the slot.
IMObject* MakeSessionMgr()
{
    if (!pgp || pgp[hSessionMgr])
        return nullptr;
    return new CSessionMgr();
}

CSessionMgr::CSessionMgr()
{
    pgp[hSessionMgr] = this;
    if (ISystem* sys = KvSystem())
        sys->SysGetTime(&m_data.startTime);
    // Defaults for the fields; OnLoad overwrites only keys present in the file, so a missing or
    // refused file leaves exactly these values.
    m_data.rbType = 1;
    m_data.mbType = 1;
    m_data.mainMenu = 1;
    m_data.editRedraw = 1;
    m_data.objActions = 1;
    m_data.reserved2 = 1;
    m_data.rolloverAlways = 1;
    m_data.rolloverDrag = 1;
    m_data.rolloverDelay = 800;
    m_data.cvtMergeLayer = 1;
    m_data.ttWaitMs = 200;
    m_data.ttShowMs = 2500;
    m_data.aSaveMin = 1.0;
    m_data.dfltFont = MakeStr(u"trebuc.ttf");
    m_data.dfltFontIndex = 2;
    m_data.cvtOldEnts = 1;
    m_data.antialiasing = 1;
    m_data.uiDoc = MakeStr(u"%Documents/ui.kvdwg");
    m_data.insideToolbars = 1;
    m_data.sysFileDlgs = 1;
    m_data.clipbdWidth = 500;
    m_data.clipbdHeight = 400;
    m_data.newsDate = MakeStr(u"12-27-09");
    m_data.uiStyleName = MakeStr(u"Default");
    m_data.textHeight = 18;
    OnLoad();
}

CSessionMgr::~CSessionMgr()
{
    // Save does nothing while m_noSave is set, so only a session that received MSG_SessAllowSave
    // writes the file here; the strings are released after because WriteText reads them.
    Save();
    for (IStr* s : {m_data.uiDoc, m_data.dfltFont, m_data.newsDate, m_data.uiStyleName})
        if (s)
            s->Release();
    if (pgp[hSessionMgr] == this)
        pgp[hSessionMgr] = nullptr;
}

void* CSessionMgr::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    // The caller gets the live record: changes through it are what Save later writes.
    case MSG_SessGetData: return &m_data;
    case MSG_SessGetElapsed: return OnElapsed(MPPTR);
    case MSG_SessTimeAt: return OnTimeAt(MPPTR);
    case MSG_SessGetCvtMergeLayer: return MRTNVAL(m_data.cvtMergeLayer);
    case MSG_SessLoad: return OnLoad();
    // m_noSave starts at 1, so this message is what enables writing at the end.
    case MSG_SessAllowSave: m_noSave = 0; return IM_RTN_NOTHING;
    case MSG_SessGetDfltFont: return OnGetDfltFont();
    case MSG_SessSyncDfltFont: return OnSyncDfltFont();
    case MSG_SessSetDfltFont: return OnSetDfltFont(MPPTR);
    case MSG_EntDataChanged: return OnDataChanged(MPPTR);
    case MSG_MDMSkipAtrs: return IM_RTN_TRUE;
    case MSG_MDMEnumObjData: return OnEnumObjData(MPPTR);
    }
    return IM_RTN_IGNORED;
}

void* CSessionMgr::OnElapsed(MSGP)
{
    MPARMPTR(uint32_t*, out);
    uint64_t now = 0;
    if (ISystem* sys = KvSystem())
        sys->SysGetTime(&now);
    if (out)
        *out = uint32_t((now - m_data.startTime) / kTicksPerTenth);
    return IM_RTN_NOTHING;
}

void* CSessionMgr::OnTimeAt(MSGP)
{
    MPARMPTR(const MSGS_SessTimeAt*, m);
    if (m && m->tenths && m->out)
        *m->out = m_data.startTime + uint64_t(*m->tenths) * kTicksPerTenth;
    return IM_RTN_NOTHING;
}

void* CSessionMgr::OnLoad()
{
    // Holding Ctrl while the session loads skips the file, so the current values stay in force.
    if (CtrlHeld())
        return IM_RTN_NOTHING;
    IMObject* svc = pgp[hServices];
    if (!svc)
        return IM_RTN_NOTHING;
    const std::u16string path = SvcExpandedPath(kSessionFile);
    KvLogStr(kLoadingLog, path.c_str());
    // The session names the UI document loaded before the start-up script:
    // it is read only when nobody but the user or root can have written it.
    ObjRef<IStr> text(CIniMgr::ReadOwnText(path.c_str(), u"session files", nullptr));
    if (!text)
        return IM_RTN_NOTHING;
    // The text is released by ObjRef on return; ReadText copies what it keeps into the record's
    // strings.
    ReadText(text->StrText(), text->StrLength());
    return IM_RTN_NOTHING;
}

void CSessionMgr::ReadText(const char16_t* text, size_t length)
{
    if (!text)
        return;
    Cursor c{text, text + length};
    // One slot per Key in kKeys order; the null entries are exactly the keys handled by named
    // cases below, so the default branch never writes through null. A new key needs the enum,
    // kKeys and this table extended together.
    int32_t* const numbers[] = {
        &m_data.rbType, &m_data.mbType, &m_data.mainMenu, &m_data.saveCompressed, &m_data.editRedraw,
        &m_data.objActions, &m_data.cvtMergeLayer, &m_data.untitledDocWins, nullptr, &m_data.ttWaitMs,
        &m_data.ttShowMs, nullptr, nullptr, &m_data.rolloverDelay, &m_data.canAnimate, &m_data.cvtOldEnts,
        &m_data.psMenuWidth, &m_data.antialiasing, nullptr, &m_data.insideToolbars, &m_data.clipbdWidth,
        &m_data.clipbdHeight, nullptr, nullptr, &m_data.textHeight, &m_data.weekStarts, &m_data.sysFileDlgs,
        &m_data.rolloverAlways, &m_data.rolloverDrag,
    };
    while (!c.AtEnd()) {
        c.SkipBlanks();
        int key = -1;
        // First match wins; a line matching no key is skipped whole.
        for (int k = 0; k < int(std::size(kKeys)); ++k) {
            if (c.StartsWith(kKeys[k])) {
                key = k;
                break;
            }
        }
        if (key == K_END)
            return;
        if (key >= 0) {
            // The value starts right after the key's '='; each reader stops at the line end at the
            // latest.
            c.p += std::char_traits<char16_t>::length(kKeys[key]);
            switch (key) {
            case K_ASAVEMIN: ReadDouble(c, &m_data.aSaveMin); break;
            case K_DFLTFONT: SetStr(m_data.dfltFont, ReadQuoted(c)); break;
            case K_UIDOC: SetStr(m_data.uiDoc, ReadQuoted(c)); break;
            case K_NEWSDATE: SetStr(m_data.newsDate, ReadQuoted(c)); break;
            case K_UISTYLENAME:
                SetStr(m_data.uiStyleName, ReadQuoted(c));
                // The style is selected at once, with the stored text after any cut to
                // kMaxStringValue.
                if (IMObject* style = pgp[hUIStyleMgr])
                    style->Msg(MSG_UIStyleSelect, const_cast<char16_t*>(TextOf(m_data.uiStyleName)));
                break;
            default:
                *numbers[key] = ReadNumber(c);
                if (key == K_ROLLOVERDELAY && m_data.rolloverDelay == 1)
                    m_data.rolloverDelay = kRolloverDelayOne;
                break;
            }
        }
        // Runs after every line, matched or not, so text after a value is ignored: "TEXTHEIGHT=18
        // px" stores 18.
        c.NextLine();
    }
}

std::u16string CSessionMgr::WriteText()
{
    const SESSIONDATA& d = m_data;
    // The first line has no leading newline; each later one gets one from the lambda. The order
    // here differs from kKeys, which ReadText does not depend on.
    std::u16string t = u"RBTYPE=" + Num(d.rbType);
    auto line = [&t](const char16_t* key, const std::u16string& value) {
        t += u"\n";
        t += key;
        t += u"=";
        t += value;
    };
    line(u"MBTYPE", Num(d.mbType));
    line(u"MAINMENU", Num(d.mainMenu));
    line(u"SAVECOMPRESSED", Num(d.saveCompressed));
    line(u"EDITREDRAW", Num(d.editRedraw));
    line(u"OBJACTIONS", Num(d.objActions));
    line(u"CVTMERGELAYER", Num(d.cvtMergeLayer));
    line(u"ROLLOVERALWAYS", Num(d.rolloverAlways));
    line(u"ROLLOVERDRAG", Num(d.rolloverDrag));
    line(u"ROLLOVERDELAY", Num(d.rolloverDelay));
    line(u"UNTITLEDDOCWINS", Num(d.untitledDocWins));
    line(u"TTWAITMS", Num(d.ttWaitMs));
    line(u"TTSHOWMS", Num(d.ttShowMs));
    // If no string can be made the key is left out, and a later load keeps aSaveMin at its current
    // value.
    IStr* minutes = MakeStr();
    if (minutes) {
        minutes->StrAppendDouble(&d.aSaveMin);
        line(u"ASAVEMIN", minutes->StrText());
        minutes->Release();
    }
    // OnGetDfltFont first rewrites dfltFont from the font list at dfltFontIndex, so the name
    // written is the listed one when that entry exists; the line is omitted without a font string.
    if (const auto* font = static_cast<const char16_t*>(OnGetDfltFont()))
        line(u"DFLTFONT", Quoted(font));
    line(u"CANANIMATE", Num(d.canAnimate));
    line(u"CVTOLDENTS", Num(d.cvtOldEnts));
    line(u"ANTIALIASING", Num(d.antialiasing));
    line(u"PSMENUWIDTH", Num(d.psMenuWidth));
    line(u"UIDOC", Quoted(TextOf(d.uiDoc)));
    line(u"INSIDETOOLBARS", Num(d.insideToolbars));
    line(u"CLIPBDWIDTH", Num(d.clipbdWidth));
    line(u"CLIPBDHEIGHT", Num(d.clipbdHeight));
    line(u"NEWSDATE", Quoted(TextOf(d.newsDate)));
    line(u"UISTYLENAME", Quoted(TextOf(d.uiStyleName)));
    line(u"TEXTHEIGHT", Num(d.textHeight));
    line(u"WEEKSTARTS", Num(d.weekStarts));
    line(u"SYSFILEDLGS", Num(d.sysFileDlgs));
    t += u"\nEND\n";
    return t;
}

void CSessionMgr::Save()
{
    if (m_noSave)
        return;
    IMObject* svc = pgp[hServices];
    if (!svc)
        return;
    std::u16string folder = SvcExpandedPath(u"%UserAppData");
    // The settings folder and any folder above it that is missing.
    if (ISystem* sys = KvSystem(); sys && !folder.empty()) {
        // Starts one past the first character so a leading '/' is not taken as an empty folder:
        // "/home/u/app" checks "/home", "/home/u", then the whole path at the terminating 0.
        for (char16_t* p = folder.data() + 1;; ++p) {
            if (*p != u'/' && *p != 0)
                continue;
            const char16_t keep = *p;
            *p = 0;
            if (!sys->SysIsFolder(folder.c_str()))
                sys->SysCreateDir(folder.c_str());
            *p = keep;
            if (keep == 0)
                break;
        }
    }
    const std::u16string path = SvcExpandedPath(kSessionFile);
    ObjRef<IStr> text(MakeStr(WriteText().c_str()));
    MSGS_SvcWriteText write{path.c_str(), text.Get(), SVCWRITE_PRIVATE};
    // The file is replaced whole or not at all; a failure is kept in the log.
    if (!text || !MsgBool(svc->Msg(MSG_SvcWriteText, &write)))
        KvLogStr(kSaveFailedLog, path.c_str());
}

void* CSessionMgr::OnGetDfltFont()
{
    if (!m_data.dfltFont)
        return IM_RTN_NULL;
    if (IStrList* list = FontList()) {
        // The index set by OnSyncDfltFont or the metadata page wins over the stored name when the
        // list has that entry; otherwise the name is returned unchanged.
        if (const char16_t* name = list->StrListAt(uint32_t(m_data.dfltFontIndex)))
            m_data.dfltFont->StrSet(name);
    }
    return const_cast<char16_t*>(m_data.dfltFont->StrText());
}

void* CSessionMgr::OnSyncDfltFont()
{
    // Reset first, so a missing list, a missing string or a name not in the list all leave index
    // 0.
    m_data.dfltFontIndex = 0;
    IStrList* list = FontList();
    if (!list || !m_data.dfltFont)
        return IM_RTN_NOTHING;
    const char16_t* want = m_data.dfltFont->StrText();
    for (uint32_t i = 0; const char16_t* name = list->StrListAt(i); ++i) {
        // Case-insensitive, first match wins: "TREBUC.TTF" finds "trebuc.ttf".
        if (kvtext::EqualNoCase(name, want)) {
            m_data.dfltFontIndex = int32_t(i);
            break;
        }
    }
    return IM_RTN_NOTHING;
}

void* CSessionMgr::OnSetDfltFont(MSGP)
{
    MPARMPTR(const char16_t*, name);
    if (m_data.dfltFont)
        m_data.dfltFont->StrSet(name ? name : u"");
    // The index is recomputed so OnGetDfltFont, which reads by index, returns the new name.
    return OnSyncDfltFont();
}

// The fields as the Session Data page shows them: group headings one level
// above their entries, the information group expanded.
void* CSessionMgr::OnEnumObjData(MSGP)
{
    MPARMPTR(const MSGS_MDMEnumObjData*, m);
    if (!m || !m->parm || !m->metadata)
        return IM_RTN_NOTHING;
    MDPARM* parm = m->parm;
    IMObject* md = m->metadata;
    auto item = [&](const char16_t* key, void* data, uint32_t type, const char16_t* texts = nullptr,
                    const void* table = nullptr, uint32_t flags = 0) {
        MSGS_MDMDataItem it{parm, key, data, type, texts, table, nullptr, flags};
        md->Msg(MSG_MDMDataItem, &it);
    };
    // Each group must be closed by end(), which undoes its depth step; the calls below keep them
    // paired.
    auto group = [&](const char16_t* heading) {
        item(heading, nullptr, kMdGroup);
        ++parm->depth;
    };
    auto end = [&] { --parm->depth; };
    // Each value table holds one value per name of its text list, in the same order, followed by
    // -1.
    static const int32_t kRightValues[] = {0, 1, 2, -1};
    static const int32_t kMiddleValues[] = {0, 1, -1};
    static const int32_t kWeekValues[] = {0, 1, -1};
    // The internal fonts as a list of names ended by an empty one.
    std::u16string fonts;
    // Each name is followed by a 0 and one more 0 closes the list, so fonts A and B give
    // "A\0B\0\0".
    if (IStrList* list = FontList())
        for (uint32_t i = 0; const char16_t* name = list->StrListAt(i); ++i)
            fonts.append(name).push_back(0);
    fonts.push_back(0);
    // Assigned only when the contents differ, so an unchanged font list keeps the same stored
    // text.
    if (fonts != m_fontChoices)
        m_fontChoices = fonts;

    group(u"Controls");
    item(u"Untitled_Windows", &m_data.untitledDocWins, kMdFlag);
    item(u"System_File_Dlgs", &m_data.sysFileDlgs, kMdFlag);
    item(u"Inside_Toolbars", &m_data.insideToolbars, kMdFlag);
    item(u"Right_Btn", &m_data.rbType, kMdEnum, u"Enter\0Circular Menu\0Standard Menu\0", kRightValues);
    item(u"Middle_Btn", &m_data.mbType, kMdEnum, u"Dynamic Pan\0Wheel Zoom Only\0", kMiddleValues);
    item(u"Main_Menu", &m_data.mainMenu, kMdFlag);
    item(u"UI_Document", &m_data.uiDoc, kMdPath);
    item(u"Default_Font", &m_data.dfltFontIndex, kMdEnum, m_fontChoices.c_str());
    item(u"Text_Height", &m_data.textHeight, kMdInt);
    end();
    group(u"Behavior");
    item(u"AutoSaveMin", &m_data.aSaveMin, kMdDouble);
    item(u"RolloverAlways", &m_data.rolloverAlways, kMdFlag);
    item(u"RolloverDrag", &m_data.rolloverDrag, kMdFlag);
    item(u"RolloverDelay", &m_data.rolloverDelay, kMdInt);
    item(u"TTWaitMs", &m_data.ttWaitMs, kMdInt);
    item(u"TTShowMs", &m_data.ttShowMs, kMdInt);
    item(u"ObjActions", &m_data.objActions, kMdFlag);
    end();
    group(u"Options");
    item(u"SaveCompressed", &m_data.saveCompressed, kMdFlag);
    item(u"CvtMergeLayer", &m_data.cvtMergeLayer, kMdFlag);
    item(u"CvtOldEnts", &m_data.cvtOldEnts, kMdFlag);
    end();
    group(u"Effects");
    item(u"EditRedraw", &m_data.editRedraw, kMdFlag);
    item(u"CanAnimate", &m_data.canAnimate, kMdFlag);
    item(u"Antialiasing", &m_data.antialiasing, kMdFlag);
    end();
    group(u"Preferences");
    item(u"Week_Starts", &m_data.weekStarts, kMdEnum, u"Sunday\0Monday\0", kWeekValues);
    end();
    // The information group is shown expanded.
    parm->structFlag = 1;
    group(u"Information");
    item(u"startTime", &m_data.startTime, kMdTime, nullptr, nullptr, kMdAltColor);
    int count = 0;
    // Each argument becomes its own text item pointing at the system's argv entry; count or a null
    // entry ends the loop.
    char16_t** argv = KvSystem() ? KvSystem()->SysArgv(&count) : nullptr;
    for (int i = 0; argv && i < count && argv[i]; ++i)
        item(u"CmdLine parm", argv[i], kMdText, nullptr, nullptr, kMdAltColor);
    end();
    parm->structFlag = 0;
    return IM_RTN_NOTHING;
}

void* CSessionMgr::OnDataChanged(MSGP)
{
    // Compared by address: only a change to mainMenu asks the window manager to rebuild.
    if (MPPTR == &m_data.mainMenu) {
        if (IMObject* mgr = pgp[hWinMgr])
            mgr->Msg(MSG_WinRebuild, nullptr);
    }
    return IM_RTN_NOTHING;
}
