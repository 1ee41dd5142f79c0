#include "panekit/fonts/FontNames.h"

#include <cstdint>

#include "basekit/strings/NoCase.h"

namespace {

struct FontAlias {
    const char16_t* requested;
    const char16_t* file;
};

// Requested name -> the file that serves it. LiberationSans and
// LiberationMono are metric-compatible with the faces they stand for (the
// plain-text printer asks for faces by name); the DejaVu faces cover the widest range
// of characters of the installed families, which is what a font asked for as
// "unicode.ttf" is meant to do; the code editor's monospaced face is the
// DejaVu one.
constexpr FontAlias kFontAliases[] = {
    {u"arial.ttf", u"LiberationSans-Regular.ttf"},
    {u"Arial", u"LiberationSans-Regular.ttf"},
    {u"Courier New", u"LiberationMono-Regular.ttf"},
    {u"verdana.ttf", u"DejaVuSans.ttf"},
    {u"trebuc.ttf", u"LiberationSans-Regular.ttf"},
    {u"unicode.ttf", u"DejaVuSans.ttf"},
    {u"monos.ttf", u"DejaVuSansMono.ttf"},
};

bool IsForbidden(char16_t c)
{
    switch (c) {
    case u'/':
    case u'\\':
    case u'*':
    case u'?':
    case u'[':
    case u']':
    case u';':
        return true;
    }
    return c < 0x20 || c == 0x7F;
}

}  // namespace

bool FontNameIsBare(const char16_t* name)
{
    if (!name || !*name)
        return false;
    size_t n = 0;
    for (const char16_t* p = name; *p; ++p, ++n) {
        if (n >= kFontNameMax || IsForbidden(*p))
            return false;
        if (p[0] == u'.' && p[1] == u'.')
            return false;
    }
    return true;
}

const char16_t* FontAliasFile(const char16_t* name)
{
    if (!name)
        return nullptr;
    for (const FontAlias& a : kFontAliases) {
        if (kvtext::EqualNoCase(name, a.requested))
            return a.file;
    }
    return nullptr;
}
