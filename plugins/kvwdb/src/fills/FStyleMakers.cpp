#include "fills/FStyleMakers.h"

#include <algorithm>
#include <iterator>

#include "fills/CKvwFStyle0.h"
#include "fills/CKvwFStyle1.h"
#include "fills/CKvwFStyle2.h"

namespace {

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
    if (tmpl && MsgU32(tmpl->Msg(MSG_FStyleGetKind, nullptr)) == FSTYLE_BRUSH) {
        if (auto* rec = static_cast<const FSTYLEREC_PATTERN*>(tmpl->Msg(MSG_FStyleGetRec, nullptr)))
            std::copy(std::begin(rec->pattern), std::end(rec->pattern), style->Rec().pattern);
    }
    return Named(style, table, name, flags);
}

CKvwFStyle* MakeKvwFStyleOfKind(uint32_t kind, IMObject* doc, IMObject* owner)
{
    switch (kind) {
    case FSTYLE_HOLLOW: return new CKvwFStyle0(doc, owner);
    case FSTYLE_SOLID: return new CKvwFStyle1(doc, owner);
    case FSTYLE_BRUSH: return new CKvwFStyle2(doc, owner);
    }
    return nullptr;
}

CKvwFStyle* MakeNamedKvwFStyleOfKind(uint32_t kind, IMObject* doc, IMObject* table, const char16_t* name,
    uint16_t flags, IMObject* tmpl)
{
    switch (kind) {
    case FSTYLE_HOLLOW: return static_cast<CKvwFStyle*>(MakeNamedKvwFStyle0(doc, table, name, flags, tmpl));
    case FSTYLE_SOLID: return static_cast<CKvwFStyle*>(MakeNamedKvwFStyle1(doc, table, name, flags, tmpl));
    case FSTYLE_BRUSH: return static_cast<CKvwFStyle*>(MakeNamedKvwFStyle2(doc, table, name, flags, tmpl));
    }
    return nullptr;
}

IMObject* MakeKvwFStyle0ForRead(IMObject* doc)
{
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
