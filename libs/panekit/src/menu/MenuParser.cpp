#include "menu/MenuParser.h"

#include <string>

#include <basekit.h>

namespace {

// Field states of a line.
enum : int { kAtLineStart = 0, kInLabel = 1, kInIcon = 2, kInCommand = 3 };

constexpr char16_t kArrowRight = 0x2192;
constexpr char16_t kArrowLeft = 0x2190;
// Accelerator keys: Ctrl+c arrives as its control code, F1 to F16 as
// 0xF101 to 0xF110.
constexpr uint16_t kControlMask = 0x1F;
constexpr uint16_t kKeyF0 = 0xF100;
constexpr uint16_t kKeyF1 = 0xF101;
constexpr uint16_t kKeyF10 = 0xF10A;
constexpr uint16_t kKeyLetterF = 0x46;

bool IsLineEnd(char16_t c) { return c == u'\r' || c == u'\n'; }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Whether the text holds the upper-case word anywhere, letters compared
// without case.
bool ContainsNoCase(const char16_t* text, const char16_t* word)
{
    for (const char16_t* t = text; *t; ++t) {
        size_t i = 0;
        while (word[i] && t[i] && kvtext::FoldUpper(t[i]) == word[i])
            ++i;
        if (!word[i])
            return true;
    }
    return false;
}

bool ParseInt(const char16_t** cursor, int32_t* out, char16_t* stop)
{
    IMObject* svc = pgp[hServices];
    if (!svc)
        return false;
    MSGS_SvcParseInt m{cursor, out, stop};
    return MsgBool(svc->Msg(MSG_SvcParseInt, &m));
}

} // namespace

bool MenuParser::Number(char16_t** cursor, int32_t* out, char16_t* stop)
{
    const char16_t* p = *cursor;
    *out = 0;
    if (!ParseInt(&p, out, stop)) {
        *out = 0;   // a field that is not a number reads as 0
        *stop = **cursor;
        return false;
    }
    // The services consume the character that ended the number; a line end
    // stays in place for the walk that cuts the lines.
    if (IsLineEnd(*stop))
        --p;
    *cursor = const_cast<char16_t*>(p);
    return true;
}

char16_t* MenuParser::StartLine(char16_t* p, MENUITEM* rec, int* state)
{
    char16_t stop = 0;
    if (Number(&p, &rec->menu, &stop) && IsLineEnd(stop)) {
        *state = kInCommand;   // a separator: the menu number alone
        return p;
    }
    if (*p && !IsLineEnd(*p))
        Number(&p, &rec->item, &stop);
    if (*p && !IsLineEnd(*p))
        Number(&p, &rec->id, &stop);
    rec->label = p;
    if (*p == u'>')
        *p = kArrowRight;
    else if (*p == u'<')
        *p = kArrowLeft;
    *state = kInLabel;
    return p;
}

bool MenuParser::Parse(char16_t* text, IArray* records)
{
    bool clean = true;
    int state = kAtLineStart;
    MENUITEM rec{};
    char16_t* icon = nullptr;
    char16_t* p = text;
    while (*p) {
        const char16_t c = *p;
        if (IsLineEnd(c)) {
            *p++ = 0;
            if (c == u'\r' && *p == u'\n')
                *p++ = 0;
            if (state == kAtLineStart)
                continue;   // an empty line
            if (state != kInCommand)
                clean = false;
            EndLine(&rec, icon);
            records->ArrayAppend(&rec, 1);
            rec = MENUITEM{};
            icon = nullptr;
            state = kAtLineStart;
            continue;
        }
        switch (state) {
        case kAtLineStart:
            if (c == u'/') {
                while (*p && !IsLineEnd(*p))
                    ++p;
            } else {
                p = StartLine(p, &rec, &state);
            }
            continue;
        case kInLabel:
            if (c == u'\t') {
                *p = 0;
                rec.accelText = p + 1;
            } else if (c == u',') {
                *p = 0;
                icon = p + 1;
                state = kInIcon;
            }
            break;
        case kInIcon:
            if (c == u',') {
                *p = 0;
                rec.command = p + 1;
                state = kInCommand;
            }
            break;
        default: break;
        }
        ++p;
    }
    // The record in hand ends the list: empty after a complete last line,
    // else the last line, which no reader then shows.
    rec.menu = 0;
    records->ArrayAppend(&rec, 1);
    return clean;
}

void MenuParser::EndLine(MENUITEM* rec, char16_t* icon)
{
    if (rec->accelText)
        ParseAccel(rec->accelText, &rec->key, &rec->flags);
    if (icon && *icon)
        LookUpIcon(icon, rec);
}

void MenuParser::ParseAccel(const char16_t* text, uint16_t* key, uint16_t* flags)
{
    if (ContainsNoCase(text, u"CTRL+"))
        *flags |= MIF_CTRL;
    if (ContainsNoCase(text, u"SHIFT+"))
        *flags |= MIF_SHIFT;
    if (ContainsNoCase(text, u"ALT+"))
        *flags |= MIF_ALT;
    const char16_t* k = text;
    for (const char16_t* t = text; *t; ++t)
        if (*t == u'+')
            k = t + 1;
    const char16_t c = k[0];
    if (c == u'^') {
        *key = static_cast<uint16_t>(k[1] & kControlMask);
        *flags |= MIF_CTRL;
    } else if (c == u'F' || c == u'f') {
        if (k[1] == u'1' && IsDigit(k[2]))
            *key = static_cast<uint16_t>(kKeyF10 + (k[2] - u'0'));
        else if (k[1] == u'1')
            *key = kKeyF1;
        else if (IsDigit(k[1]))
            *key = static_cast<uint16_t>(kKeyF0 + (k[1] - u'0'));
        else
            *key = kKeyLetterF;
    } else {
        *key = c;
    }
}

void MenuParser::LookUpIcon(char16_t* icon, MENUITEM* rec)
{
    if (auto* packs = GPObj<IPackMgr>(hPackMgr)) {
        if (IImage* image = packs->PackLoadImage(nullptr, icon)) {
            rec->image = image;
            return;
        }
    }
    auto* rsc = GPObj<IRscMgr>(hRscMgr);
    auto* sys = GPObj<ISystem>(hSystem);
    if (rsc && sys) {
        const char16_t* folder = rsc->RscText(0);
        std::u16string path = folder ? folder : u"";
        path += icon;
        if (sys->SysFileExists(path.c_str())) {
            if (IImage* image = MakeImage(path.c_str())) {
                rec->image = image;
                return;
            }
        }
    }
    // Found nowhere: the name stays, cut at its extension; a number names one
    // of the resource scripts' images, which the set only borrows.
    rec->iconName = icon;
    IMObject* svc = pgp[hServices];
    if (!svc)
        return;
    auto* ext = static_cast<char16_t*>(svc->Msg(MSG_SvcFileExt, icon));
    if (ext && *ext == u'.')
        *ext = 0;
    const char16_t* cursor = icon;
    int32_t number = 0;
    char16_t stop = 0;
    if (!rsc || !ParseInt(&cursor, &number, &stop))
        return;
    if (auto* image = static_cast<IImage*>(rsc->RscPtr(static_cast<uint32_t>(number)))) {
        rec->image = image;
        rec->flags |= MIF_MARKED;
    }
}
