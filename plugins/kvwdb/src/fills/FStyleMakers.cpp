/*
 * Builds fill-style objects of the eight kinds, either as empty entries for a record to be read
 * into or as new named entries of a table. Each named maker creates the entry, copies that kind's
 * values from a template of the same kind when one is given, and names it through Named, which
 * calls Name with the table, name and flags. The bitmap maker also copies the template's loaded
 * image after naming. The two by-kind switches map a kind number to the matching maker and give
 * null for any other number.
 */
#include "fills/FStyleMakers.h"

#include <algorithm>
#include <iterator>

#include "fills/CKvwFStyle0.h"
#include "fills/CKvwFStyle1.h"
#include "fills/CKvwFStyle2.h"
#include "fills/CKvwFStyle3.h"
#include "fills/CKvwFStyle4.h"
#include "fills/CKvwFStyle5.h"
#include "fills/CKvwFStyle6.h"
#include "fills/CKvwFStyle7.h"

namespace {

// Names the entry in the table and hands back the same pointer, so each named maker can end with a
// single return.
CKvwFStyle* Named(CKvwFStyle* style, IMObject* table, const char16_t* name, uint16_t flags)
{
    style->Name(table, name, flags);
    return style;
}

} // namespace

IMObject* MakeKvwFStyle0(IMObject* doc, IMObject* owner)
{
    return new CKvwFStyle0(doc, owner);
}

IMObject* MakeKvwFStyle1(IMObject* doc, IMObject* owner)
{
    return new CKvwFStyle1(doc, owner);
}

IMObject* MakeKvwFStyle2(IMObject* doc, IMObject* owner)
{
    return new CKvwFStyle2(doc, owner);
}

// The hollow and solid kinds have no kind values to copy, so the template, the last parameter,
// goes unused.
IMObject* MakeNamedKvwFStyle0(IMObject* doc, IMObject* table, const char16_t* name, uint16_t flags, IMObject*)
{
    return Named(new CKvwFStyle0(doc, table), table, name, flags);
}

IMObject* MakeNamedKvwFStyle1(IMObject* doc, IMObject* table, const char16_t* name, uint16_t flags, IMObject*)
{
    return Named(new CKvwFStyle1(doc, table), table, name, flags);
}

// The pattern of a template brush is taken before the style is named, so
// that the data-changed notice sees the whole style.
IMObject* MakeNamedKvwFStyle2(IMObject* doc, IMObject* table, const char16_t* name, uint16_t flags, IMObject* tmpl)
{
    auto* style = new CKvwFStyle2(doc, table);
    // The template is asked for its kind first; only a brush's record is read as
    // FSTYLEREC_PATTERN, and any other kind leaves the default pattern.
    if (tmpl && MsgU32(tmpl->Msg(MSG_FStyleGetKind, nullptr)) == FSTYLE_BRUSH) {
        // A null record from the template leaves the pattern as constructed; otherwise the whole
        // pattern array is copied.
        if (auto* rec = static_cast<const FSTYLEREC_PATTERN*>(tmpl->Msg(MSG_FStyleGetRec, nullptr)))
            std::copy(std::begin(rec->pattern), std::end(rec->pattern), style->Rec().pattern);
    }
    return Named(style, table, name, flags);
}

IMObject* MakeKvwFStyle3(IMObject* doc, IMObject* owner)
{
    return new CKvwFStyle3(doc, owner);
}

IMObject* MakeKvwFStyle4(IMObject* doc, IMObject* owner)
{
    return new CKvwFStyle4(doc, owner);
}

IMObject* MakeKvwFStyle6(IMObject* doc, IMObject* owner)
{
    return new CKvwFStyle6(doc, owner);
}

// A template hatch gives its flags in place of the ones asked for, its
// style fields and a copy of every family.
IMObject* MakeNamedKvwFStyle3(IMObject* doc, IMObject* table, const char16_t* name, uint16_t flags, IMObject* tmpl)
{
    auto* style = new CKvwFStyle3(doc, table);
    if (tmpl && MsgU32(tmpl->Msg(MSG_FStyleGetKind, nullptr)) == FSTYLE_HATCH) {
        if (auto* rec = static_cast<const FSTYLEREC_HATCH*>(tmpl->Msg(MSG_FStyleGetRec, nullptr))) {
            style->TakeFrom(*rec);
            // The flags given by the caller are dropped here, so Named below applies the
            // template's flags.
            flags = rec->flags;
        }
    }
    return Named(style, table, name, flags);
}

IMObject* MakeNamedKvwFStyle4(IMObject* doc, IMObject* table, const char16_t* name, uint16_t flags, IMObject* tmpl)
{
    auto* style = new CKvwFStyle4(doc, table);
    // rec stays null unless the template is a bitmap that answers a record; it is used both before
    // and after naming.
    const FSTYLEREC_BITMAP* rec = nullptr;
    if (tmpl && MsgU32(tmpl->Msg(MSG_FStyleGetKind, nullptr)) == FSTYLE_BITMAP)
        rec = static_cast<const FSTYLEREC_BITMAP*>(tmpl->Msg(MSG_FStyleGetRec, nullptr));
    if (rec) {
        style->TakeFrom(*rec);
        flags = rec->flags;
    }
    // Named runs between the two copies: the fields and flags go in before the name, and the
    // loaded image only after it.
    Named(style, table, name, flags);
    if (rec)
        style->TakeImageOf(*rec);
    return style;
}

IMObject* MakeNamedKvwFStyle6(IMObject* doc, IMObject* table, const char16_t* name, uint16_t flags, IMObject* tmpl)
{
    auto* style = new CKvwFStyle6(doc, table);
    if (tmpl && MsgU32(tmpl->Msg(MSG_FStyleGetKind, nullptr)) == FSTYLE_ACADHATCH) {
        if (auto* rec = static_cast<const FSTYLEREC_ACADHATCH*>(tmpl->Msg(MSG_FStyleGetRec, nullptr))) {
            style->TakeFrom(*rec);
            flags = rec->flags;
        }
    }
    return Named(style, table, name, flags);
}

IMObject* MakeKvwFStyle5(IMObject* doc, IMObject* owner)
{
    return new CKvwFStyle5(doc, owner);
}

namespace {

// The id of a definition named like the template's in this drawing, else of
// a copy of the template's own definition put into this drawing's symbol
// definitions; 0 when neither drawing has one.
uint32_t SymbolIdFor(IMObject* doc, CKvwFStyle5* tmpl)
{
    if (!doc)
        return 0;
    IStr* symbol = tmpl->Rec().symbolName;
    // The lookup by the template's symbol name in the target drawing comes first, so a drawing
    // that already has a definition of that name uses its own id and nothing is copied.
    if (auto* found = static_cast<IMObject*>(doc->Msg(MSG_DocFindSymDef, symbol)))
        return MsgU32(found->Msg(MSG_DbId, nullptr));
    IMObject* def = tmpl->Definition();
    // With no definition on the template, or with a template from this same drawing, there is
    // nothing to copy, so the id is 0.
    if (!def || static_cast<IMObject*>(tmpl->Msg(MSG_EntGetDoc, nullptr)) == doc)
        return 0;
    // The copy goes into the drawing's symbol definition list; a failed copy also gives 0.
    MSGS_DocAddCopy add{def, static_cast<IMObject*>(doc->Msg(MSG_DocGetSymDefList, nullptr))};
    auto* copy = static_cast<IMObject*>(doc->Msg(MSG_DocAddCopy, &add));
    return copy ? MsgU32(copy->Msg(MSG_DbId, nullptr)) : 0;
}

} // namespace

// The values are taken before the style is named, so that the data-changed
// notice sees the whole style.
IMObject* MakeNamedKvwFStyle5(IMObject* doc, IMObject* table, const char16_t* name, uint16_t flags, IMObject* tmpl)
{
    auto* style = new CKvwFStyle5(doc, table);
    // Unlike the other named makers, this one recognises the template by its class rather than by
    // asking its kind, and reads its record directly through Rec.
    auto* from = dynamic_cast<CKvwFStyle5*>(tmpl);
    if (from) {
        FSTYLEREC_SYMBOL& to = style->Rec();
        const FSTYLEREC_SYMBOL& t = from->Rec();
        // The text is set into the new style's own name string, empty when the template has none,
        // rather than sharing the template's string.
        to.symbolName->StrSet(t.symbolName ? t.symbolName->StrText() : u"");
        to.sampleSize = t.sampleSize;
        to.xStep = t.xStep;
        to.yStep = t.yStep;
        to.xScale = t.xScale;
        to.yScale = t.yScale;
        to.xyRotation = t.xyRotation;
        to.patternRotation = t.patternRotation;
        // symbolId is resolved in this drawing through SymbolIdFor rather than copied; it is 0
        // when no definition is found or copied.
        to.symbolId = SymbolIdFor(doc, from);
    }
    return Named(style, table, name, flags);
}

IMObject* MakeKvwFStyle7(IMObject* doc, IMObject* owner)
{
    return new CKvwFStyle7(doc, owner);
}

// The transfer function and the second style id keep their defaults: they
// name nothing in the other document.
IMObject* MakeNamedKvwFStyle7(IMObject* doc, IMObject* table, const char16_t* name, uint16_t flags, IMObject* tmpl)
{
    auto* style = new CKvwFStyle7(doc, table);
    // A template of another kind, or one without a record, leaves every gradient default in place.
    if (tmpl && MsgU32(tmpl->Msg(MSG_FStyleGetKind, nullptr)) == FSTYLE_GRADIENT) {
        if (auto* rec = static_cast<const FSTYLEREC_GRADIENT*>(tmpl->Msg(MSG_FStyleGetRec, nullptr))) {
            style->Rec().gradientType = rec->gradientType;
            style->Rec().colorType = rec->colorType;
            style->Rec().startColor = rec->startColor;
            style->Rec().endColor = rec->endColor;
        }
    }
    return Named(style, table, name, flags);
}

CKvwFStyle* MakeKvwFStyleOfKind(uint32_t kind, IMObject* doc, IMObject* owner)
{
    // Kinds map to classes one to one, from hollow to CKvwFStyle0 through gradient to CKvwFStyle7.
    switch (kind) {
    case FSTYLE_HOLLOW: return new CKvwFStyle0(doc, owner);
    case FSTYLE_SOLID: return new CKvwFStyle1(doc, owner);
    case FSTYLE_BRUSH: return new CKvwFStyle2(doc, owner);
    case FSTYLE_HATCH: return new CKvwFStyle3(doc, owner);
    case FSTYLE_BITMAP: return new CKvwFStyle4(doc, owner);
    case FSTYLE_SYMBOL: return new CKvwFStyle5(doc, owner);
    case FSTYLE_ACADHATCH: return new CKvwFStyle6(doc, owner);
    case FSTYLE_GRADIENT: return new CKvwFStyle7(doc, owner);
    }
    return nullptr;
}

CKvwFStyle* MakeNamedKvwFStyleOfKind(uint32_t kind, IMObject* doc, IMObject* table, const char16_t* name,
    uint16_t flags, IMObject* tmpl)
{
    switch (kind) {
    // Each case goes through the named maker of its kind, so the template handling above applies;
    // the cast back is to the class that maker created.
    case FSTYLE_HOLLOW: return static_cast<CKvwFStyle*>(MakeNamedKvwFStyle0(doc, table, name, flags, tmpl));
    case FSTYLE_SOLID: return static_cast<CKvwFStyle*>(MakeNamedKvwFStyle1(doc, table, name, flags, tmpl));
    case FSTYLE_BRUSH: return static_cast<CKvwFStyle*>(MakeNamedKvwFStyle2(doc, table, name, flags, tmpl));
    case FSTYLE_HATCH: return static_cast<CKvwFStyle*>(MakeNamedKvwFStyle3(doc, table, name, flags, tmpl));
    case FSTYLE_BITMAP: return static_cast<CKvwFStyle*>(MakeNamedKvwFStyle4(doc, table, name, flags, tmpl));
    case FSTYLE_SYMBOL: return static_cast<CKvwFStyle*>(MakeNamedKvwFStyle5(doc, table, name, flags, tmpl));
    case FSTYLE_ACADHATCH: return static_cast<CKvwFStyle*>(MakeNamedKvwFStyle6(doc, table, name, flags, tmpl));
    case FSTYLE_GRADIENT: return static_cast<CKvwFStyle*>(MakeNamedKvwFStyle7(doc, table, name, flags, tmpl));
    }
    return nullptr;
}

IMObject* MakeKvwFStyle0ForRead(IMObject* doc)
{
    // Each ForRead maker is the plain maker called with a null owner.
    return MakeKvwFStyle0(doc, nullptr);
}

IMObject* MakeKvwFStyle1ForRead(IMObject* doc)
{
    return MakeKvwFStyle1(doc, nullptr);
}

IMObject* MakeKvwFStyle2ForRead(IMObject* doc)
{
    return MakeKvwFStyle2(doc, nullptr);
}

IMObject* MakeKvwFStyle3ForRead(IMObject* doc)
{
    return MakeKvwFStyle3(doc, nullptr);
}

IMObject* MakeKvwFStyle4ForRead(IMObject* doc)
{
    return MakeKvwFStyle4(doc, nullptr);
}

IMObject* MakeKvwFStyle5ForRead(IMObject* doc)
{
    return MakeKvwFStyle5(doc, nullptr);
}

IMObject* MakeKvwFStyle6ForRead(IMObject* doc)
{
    return MakeKvwFStyle6(doc, nullptr);
}

IMObject* MakeKvwFStyle7ForRead(IMObject* doc)
{
    return MakeKvwFStyle7(doc, nullptr);
}
