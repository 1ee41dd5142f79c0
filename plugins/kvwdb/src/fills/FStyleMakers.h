#pragma once
// The makers of the fill-style kinds. The plain makers give an empty entry
// of the kind (its defaults, an empty name, index 0, flags 0, not
// registered) for a record to fill; the named makers a new style of the
// table with a name, flags, the table's next index, registered, a new id.
// The named brush maker takes the pattern of a template brush (import from
// another document); the hollow and solid makers take no template. The
// named gradient maker takes a template gradient's types and colours; the
// named symbol maker a template symbol style's values and its definition,
// copied into this drawing when it has none of that name.
//
// A named hatch or ACAD hatch made from a template of its kind takes the
// template's flags (in place of those given), its style fields and a copy
// of every family; a named bitmap the template's image file, flags, kept
// fields, fill type and a copy of its loaded image.
//
// Kinds without a maker here answer null: their records of version 40 and
// later are kept as they are and their records inside an older table
// record are skipped.

#include <cstdint>

class IMObject;
class CKvwFStyle;

IMObject* MakeKvwFStyle0(IMObject* doc, IMObject* owner);
IMObject* MakeKvwFStyle1(IMObject* doc, IMObject* owner);
IMObject* MakeKvwFStyle2(IMObject* doc, IMObject* owner);
IMObject* MakeKvwFStyle3(IMObject* doc, IMObject* owner);
IMObject* MakeKvwFStyle4(IMObject* doc, IMObject* owner);
IMObject* MakeKvwFStyle5(IMObject* doc, IMObject* owner);
IMObject* MakeKvwFStyle6(IMObject* doc, IMObject* owner);
IMObject* MakeKvwFStyle7(IMObject* doc, IMObject* owner);
IMObject* MakeNamedKvwFStyle0(IMObject* doc, IMObject* table, const char16_t* name, uint16_t flags, IMObject* tmpl);
IMObject* MakeNamedKvwFStyle1(IMObject* doc, IMObject* table, const char16_t* name, uint16_t flags, IMObject* tmpl);
IMObject* MakeNamedKvwFStyle2(IMObject* doc, IMObject* table, const char16_t* name, uint16_t flags, IMObject* tmpl);
IMObject* MakeNamedKvwFStyle3(IMObject* doc, IMObject* table, const char16_t* name, uint16_t flags, IMObject* tmpl);
IMObject* MakeNamedKvwFStyle4(IMObject* doc, IMObject* table, const char16_t* name, uint16_t flags, IMObject* tmpl);
IMObject* MakeNamedKvwFStyle5(IMObject* doc, IMObject* table, const char16_t* name, uint16_t flags, IMObject* tmpl);
IMObject* MakeNamedKvwFStyle6(IMObject* doc, IMObject* table, const char16_t* name, uint16_t flags, IMObject* tmpl);
IMObject* MakeNamedKvwFStyle7(IMObject* doc, IMObject* table, const char16_t* name, uint16_t flags, IMObject* tmpl);

// By kind; null for a kind not made here.
CKvwFStyle* MakeKvwFStyleOfKind(uint32_t kind, IMObject* doc, IMObject* owner);
CKvwFStyle* MakeNamedKvwFStyleOfKind(uint32_t kind, IMObject* doc, IMObject* table, const char16_t* name,
    uint16_t flags, IMObject* tmpl);
// The plain makers as the record dispatch calls them, owner given later.
IMObject* MakeKvwFStyle0ForRead(IMObject* doc);
IMObject* MakeKvwFStyle1ForRead(IMObject* doc);
IMObject* MakeKvwFStyle2ForRead(IMObject* doc);
IMObject* MakeKvwFStyle3ForRead(IMObject* doc);
IMObject* MakeKvwFStyle4ForRead(IMObject* doc);
IMObject* MakeKvwFStyle5ForRead(IMObject* doc);
IMObject* MakeKvwFStyle6ForRead(IMObject* doc);
IMObject* MakeKvwFStyle7ForRead(IMObject* doc);
