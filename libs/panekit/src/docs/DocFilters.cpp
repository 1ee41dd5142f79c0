/*
 * Turns the registered document types into the label and pattern line pairs of a file-name dialog.
 * Types are kept when they have an extension and the dialog kind and handler allow them, then
 * sorted stably and without regard to case by category, application and description. MarkGroups
 * flags where runs of equal category and application start and end, and Build turns each flagged
 * start into a header pair whose pattern joins the extensions up to the matching end. A depth
 * digit and "+" head each label: 0 outside headers, 1 after a category header and 2 after an
 * application header.
 */
#include "docs/DocFilters.h"

#include <algorithm>

#include <basekit.h>

#include "panekit/dialogs/FileDialogs.h"

namespace {

constexpr char16_t kAllFilesPattern[] = u"*.*";

// Group marks of a sorted type entry.
enum : uint32_t {
    GM_STARTCAT = 1,
    GM_ENDCAT = 2,
    GM_STARTAPP = 4,
    GM_ENDAPP = 8,
};

struct Entry {
    MSGS_DMgrRegisterDocType reg;
    uint32_t marks;
};

// Case-insensitive order with a missing text before any text.
int CompareText(const char16_t* a, const char16_t* b)
{
    if (!a || !b)
        return a ? 1 : (b ? -1 : 0);
    // Without the services object all texts compare equal, so the stable sort then keeps
    // registration order.
    IMObject* svc = pgp[hServices];
    if (!svc)
        return 0;
    MSGS_SvcWCmpI m{a, b};
    return MsgI32(svc->Msg(MSG_SvcWCmpI, &m));
}

// Equal texts for grouping: null equals only null.
bool SameGroup(const char16_t* a, const char16_t* b)
{
    if (!a || !b)
        return a == b;
    return CompareText(a, b) == 0;
}

// Removes a start and an end mark that meet on one entry: a group of one
// entry gets no header.
void DropPaired(uint32_t& marks)
{
    if ((marks & GM_STARTCAT) && (marks & GM_ENDCAT))
        marks &= ~uint32_t(GM_STARTCAT | GM_ENDCAT);
    if ((marks & GM_STARTAPP) && (marks & GM_ENDAPP))
        marks &= ~uint32_t(GM_STARTAPP | GM_ENDAPP);
}

// New needs a type to allow new documents and not forbid them; Save As, Open and Switch test only
// their own forbidding flag, and other kinds take every type.
bool Offered(uint32_t kind, const MSGS_DMgrRegisterDocType& t, IMObject* handlerFilter)
{
    const uint32_t f = t.flags;
    if (handlerFilter && t.handler != handlerFilter)
        return false;
    switch (kind) {
    case FDLG_NEW: return (f & DTF_NEWOK) && !(f & DTF_NONEW);
    case FDLG_SAVEAS: return !(f & DTF_NOSAVEAS);
    case FDLG_OPEN:
    case FDLG_SWITCH: return !(f & DTF_NOOPEN);
    default: return true;
    }
}

void MarkGroups(std::vector<Entry>& e)
{
    const size_t n = e.size();
    if (n < 2)
        return;
    bool catOpen = false;
    bool appOpen = false;
    if (e[0].reg.category) {
        e[0].marks |= GM_STARTCAT;
        catOpen = true;
    }
    if (e[0].reg.application) {
        e[0].marks |= GM_STARTAPP;
        appOpen = true;
    }
    // Each step compares an entry with the next one; a changed category ends the open application
    // group as well as the category group, so an application group never crosses categories.
    for (size_t i = 0; i + 1 < n; ++i) {
        Entry& cur = e[i];
        Entry& next = e[i + 1];
        if (!SameGroup(cur.reg.category, next.reg.category)) {
            if (catOpen) {
                cur.marks |= GM_ENDCAT;
                catOpen = false;
            }
            if (appOpen) {
                cur.marks |= GM_ENDAPP;
                appOpen = false;
            }
            if (next.reg.category) {
                next.marks |= GM_STARTCAT;
                catOpen = true;
            }
        }
        if (!SameGroup(cur.reg.application, next.reg.application)) {
            if (appOpen) {
                cur.marks |= GM_ENDAPP;
                appOpen = false;
            }
            if (next.reg.application) {
                next.marks |= GM_STARTAPP;
                appOpen = true;
            }
        }
        // An entry's marks are final once it has been compared with its successor. For categories
        // A, A, B, C the first A gets the start mark and the second A the end mark, while B gets
        // both and so loses them.
        DropPaired(cur.marks);
    }
    Entry& last = e[n - 1];
    if (catOpen)
        last.marks = GM_ENDCAT;
    if (appOpen)
        last.marks |= GM_ENDAPP;
    DropPaired(last.marks);
}

// The patterns of an entry and the following ones up to the first that
// carries the end mark.
std::u16string PatternsUpTo(const std::vector<Entry>& e, size_t from, uint32_t endMark)
{
    // Each extension becomes "*" plus the extension, and they are joined by ";"; when no end mark
    // is found, the run goes on to the last entry.
    std::u16string patterns;
    for (size_t j = from; j < e.size(); ++j) {
        if (!patterns.empty())
            patterns += u';';
        patterns += u'*';
        patterns += e[j].reg.extension;
        if (e[j].marks & endMark)
            break;
    }
    return patterns;
}

} // namespace

namespace DocFilters {

std::vector<std::u16string> Build(const std::vector<MSGS_DMgrRegisterDocType>& types, uint32_t kind,
                                  IMObject* handlerFilter, const char16_t* allFilesLabel)
{
    std::vector<std::u16string> lines;
    // Save As gets no all-files pair, so its filter indexes start at the first type.
    if (kind != FDLG_SAVEAS) {
        lines.emplace_back(allFilesLabel ? allFilesLabel : u"");
        lines.emplace_back(kAllFilesPattern);
    }
    std::vector<Entry> e;
    for (const MSGS_DMgrRegisterDocType& t : types) {
        if (t.extension && Offered(kind, t, handlerFilter))
            e.push_back(Entry{t, 0});
    }
    std::stable_sort(e.begin(), e.end(), [](const Entry& a, const Entry& b) {
        int c = CompareText(a.reg.category, b.reg.category);
        if (c == 0)
            c = CompareText(a.reg.application, b.reg.application);
        if (c == 0)
            c = CompareText(a.reg.description, b.reg.description);
        return c < 0;
    });
    MarkGroups(e);

    // New shows no headers, so all its labels keep depth 0 and the marks go unused.
    const bool headers = kind != FDLG_NEW;
    char16_t level = u'0';
    for (size_t i = 0; i < e.size(); ++i) {
        const MSGS_DMgrRegisterDocType& t = e[i].reg;
        const uint32_t marks = e[i].marks;
        const std::u16string category = t.category ? t.category : u"";
        if (headers && (marks & GM_STARTCAT)) {
            std::u16string label = u"0+All ";
            label += category;
            lines.push_back(label);
            lines.push_back(PatternsUpTo(e, i, GM_ENDCAT));
            level = u'1';
        }
        if (headers && (marks & GM_STARTAPP)) {
            std::u16string label = u"1+All ";
            label += t.application ? t.application : u"";
            label += u' ';
            label += category;
            lines.push_back(label);
            lines.push_back(PatternsUpTo(e, i, GM_ENDAPP));
            level = u'2';
        }
        // The depth digit is the level set by the last header or end mark.
        std::u16string label{level, u'+'};
        label += t.description ? t.description : u"";
        lines.push_back(label);
        std::u16string pattern = u"*";
        pattern += t.extension;
        lines.push_back(pattern);
        // End marks are read after the entry's own pair is written, so the last entry of a group
        // still carries the group's depth.
        if (headers && (marks & GM_ENDAPP))
            level = u'1';
        if (headers && (marks & GM_ENDCAT))
            level = u'0';
    }
    return lines;
}

} // namespace DocFilters
