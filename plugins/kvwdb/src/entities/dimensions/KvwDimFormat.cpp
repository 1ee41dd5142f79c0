/*
 * Formats dimension values into text, and reads, writes and sizes the style front at the start of
 * each dimension body. FormatDimText and FormatAngleText share Walk, which copies the template
 * into the work string and calls back at each "<>". The callback appends the value through
 * AppendValue and AppendFixed. The front's reader, writer and size functions follow one field
 * order. The template is stored as UTF-16 from version 40 and as a fixed 65-byte 8-bit field below
 * that.
 */
#include "entities/dimensions/KvwDimFormat.h"

#include <charconv>

#include "base/CommonFields.h"

namespace {

constexpr double kDegreesPerRadian = 180.0 / 3.141592654;
// Room for the longest fixed-notation double (309 digits, sign, point) and
// the most decimals.
constexpr size_t kNumberRoom = 320 + kKvwMaxDimDecimals;
constexpr uint32_t kTemplateChars = kKvwDimTemplateField - 1;
constexpr uint8_t kLatin1Last = 0xFF;

enum : uint8_t { kTolNone = 0, kTolPlusMinus = 1, kTolPlusAndMinus = 2, kTolLimits = 3 };

void AppendFixed(IStr* work, double v, uint8_t decimals)
{
    char buf[kNumberRoom];
    // Clamping to 99 decimals keeps any uint8_t setting within the buffer; if to_chars still
    // fails, nothing is appended.
    const int precision = decimals > kKvwMaxDimDecimals ? kKvwMaxDimDecimals : decimals;
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, precision);
    if (r.ec != std::errc())
        return;
    work->StrAppendNA(buf, static_cast<uint32_t>(r.ptr - buf));
}

// The value and the tolerances, each through scale, in the style's form.
void AppendValue(IStr* work, const DIMSTYLE& s, double value, double scale)
{
    const uint8_t d = s.decPlaces;
    // Tolerances are stored as floats and scaled like the value, so for angles they are turned
    // into degrees too.
    const double plus = static_cast<double>(s.tolPlus) * scale;
    const double minus = static_cast<double>(s.tolMinus) * scale;
    // Take value 2.5, tolerances 0.1 and 0.05, and 2 decimals. Form 1 gives 2.50±0.10, form 2
    // gives 2.50+0.10-0.05, form 3 gives 2.60/2.45, and any other form gives 2.50.
    switch (s.tolFmt) {
    case kTolPlusMinus:
        AppendFixed(work, value * scale, d);
        work->StrAppendChar(u'\u00B1');
        AppendFixed(work, plus, d);
        break;
    case kTolPlusAndMinus:
        AppendFixed(work, value * scale, d);
        work->StrAppendChar(u'+');
        AppendFixed(work, plus, d);
        work->StrAppendChar(u'-');
        AppendFixed(work, minus, d);
        break;
    case kTolLimits:
        // The lower limit lies the amount below the value that the
        // plus-and-minus form writes after its minus sign.
        AppendFixed(work, value * scale + plus, d);
        work->StrAppendChar(u'/');
        AppendFixed(work, value * scale - minus, d);
        break;
    default: AppendFixed(work, value * scale, d); break;
    }
}

bool Shown(char16_t c)
{
    return c != 0 && c != u' ';
}

template <class Replace>
void Walk(const char16_t* tmpl, IStr* work, Replace replace)
{
    if (!work)
        return;
    // The work string is emptied before the template is checked, so a null template leaves it
    // empty.
    work->StrClear();
    if (!tmpl)
        return;
    for (const char16_t* p = tmpl; *p; ++p) {
        // p[1] is read only after p[0] matched '<', so the read stays inside the string, and the
        // extra ++p skips the '>'. For example, "L=<> mm" with 12 and 3 decimals gives "L=12.000
        // mm"; a template without "<>" never shows the value.
        if (p[0] == u'<' && p[1] == u'>') {
            replace();
            ++p;
            continue;
        }
        work->StrAppendChar(*p);
    }
}

} // namespace

void KvwDimStyleDefaults(DIMSTYLE* s)
{
    // The caller's template pointer survives the reset, so that string is neither dropped nor
    // replaced.
    IStr* own = s->fmtText;
    *s = DIMSTYLE{};
    s->ldrExt = 0.18f;
    s->ldrOfst = 0.0625f;
    s->spacing = 0.4f;
    s->valScale = 1.0f;
    s->arrow.length = 0.18f;
    s->arrow.height = 0.08f;
    s->decPlaces = 3;
    s->txHeight = 0.2f;
    // vPos 1 is neither below (0) nor above (2), so the linear kind centres its text.
    s->vPos = 1;
    s->fmtText = own;
}

void FormatDimText(const char16_t* tmpl, IStr* work, const DIMSTYLE& s, char16_t prefix, double value)
{
    Walk(tmpl, work, [&] {
        if (Shown(prefix))
            work->StrAppendChar(prefix);
        AppendValue(work, s, value, 1.0);
    });
}

void FormatAngleText(const char16_t* tmpl, IStr* work, const DIMSTYLE& s, char16_t suffix, double radians)
{
    Walk(tmpl, work, [&] {
        AppendValue(work, s, radians, kDegreesPerRadian);
        if (Shown(suffix))
            work->StrAppendChar(suffix);
    });
}

bool KvwReadDimFront(CBlockReader& in, uint32_t version, DIMSTYLE* into, IStr* tmpl)
{
    // Reading into a copy leaves *into untouched on any failure.
    DIMSTYLE s = *into;
    // The fixed 51 bytes are two 16-bit fields, eight floats, four bytes, a float, a 16-bit font
    // id and five bytes.
    s.styleId = in.Get16();
    s.dimFlags = in.Get16();
    s.ldrExt = in.GetF32();
    s.ldrOfst = in.GetF32();
    s.tolPlus = in.GetF32();
    s.tolMinus = in.GetF32();
    s.spacing = in.GetF32();
    s.valScale = in.GetF32();
    s.arrow.length = in.GetF32();
    s.arrow.height = in.GetF32();
    s.arrow.style = in.Get8();
    s.arrow.thick = in.Get8();
    s.decPlaces = in.Get8();
    s.lnThick = in.Get8();
    s.txHeight = in.GetF32();
    s.fontId = in.Get16();
    s.txLnThick = in.Get8();
    s.vPos = in.Get8();
    s.hPos = in.Get8();
    s.spare = in.Get8();
    s.tolFmt = in.Get8();
    if (!in.Ok())
        return false;
    ObjRef<IStr> text(MakeStr());
    if (!text)
        return false;
    if (version >= KVW_V40) {
        if (!in.Text16(text.Get()))
            return false;
    } else {
        // Below version 40 the template always takes exactly 65 bytes, whatever its length.
        CBlockReader field = in.Sub(kKvwDimTemplateField);
        if (!in.Ok() || !field.Text8(text.Get()))
            return false;
    }
    s.fmtText = into->fmtText;
    *into = s;
    // The template goes to tmpl, not into fmtText; a null tmpl discards it.
    if (tmpl)
        tmpl->StrSetStr(text.Get());
    return true;
}

void KvwWriteDimFront(CBlockWriter& out, uint32_t version, const DIMSTYLE& s)
{
    out.Put16(s.styleId);
    out.Put16(s.dimFlags);
    for (float f : {s.ldrExt, s.ldrOfst, s.tolPlus, s.tolMinus, s.spacing, s.valScale, s.arrow.length, s.arrow.height})
        out.PutF32(f);
    out.Put8(s.arrow.style);
    out.Put8(s.arrow.thick);
    out.Put8(s.decPlaces);
    out.Put8(s.lnThick);
    out.PutF32(s.txHeight);
    out.Put16(s.fontId);
    for (uint8_t b : {s.txLnThick, s.vPos, s.hPos, s.spare, s.tolFmt})
        out.Put8(b);
    if (version >= KVW_V40) {
        out.PutText(s.fmtText);
        return;
    }
    // 64 characters at most, Latin-1, then zeros to the end of the field.
    uint8_t* p = out.Reserve(kKvwDimTemplateField);
    // If no room can be reserved, the front ends after the fixed fields.
    if (!p)
        return;
    const uint32_t length = s.fmtText ? s.fmtText->StrLength() : 0;
    const char16_t* text = s.fmtText ? s.fmtText->StrText() : nullptr;
    const uint32_t n = length < kTemplateChars ? length : kTemplateChars;
    // Zeroing all 65 bytes and copying at most 64 leaves the last byte 0 even for a long template.
    for (size_t i = 0; i < kKvwDimTemplateField; ++i)
        p[i] = 0;
    for (uint32_t i = 0; i < n; ++i)
        p[i] = text[i] <= kLatin1Last ? static_cast<uint8_t>(text[i]) : uint8_t{'?'};
}

uint32_t KvwDimFrontSize(uint32_t version, const DIMSTYLE& s)
{
    // Below version 40 the size is fixed: 51 + 65 = 116 bytes.
    if (version < KVW_V40)
        return kKvwDimFrontFixed + kKvwDimTemplateField;
    return kKvwDimFrontFixed + KvwDimTextSize(version, s.fmtText);
}

uint32_t KvwDimTextSize(uint32_t version, IStr* text)
{
    const uint32_t length = text ? text->StrLength() : 0;
    // The size is two bytes per UTF-16 unit plus a 2-byte terminator, or one byte per character
    // plus a 0. For example, "<> mm" (5 characters) takes 12 bytes from version 40 and 6 below it;
    // a null text takes 2 or 1.
    return version >= KVW_V40 ? 2 * length + 2 : length + 1;
}
