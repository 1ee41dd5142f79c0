#pragma once
// The dimension style every dimension carries and the text it shows: the
// style a new dimension starts with, the style's front of every dimension
// record in both generations, and the value written into the text template
// (every "<>" replaced by the value in the style's tolerance form).

#include <cstdint>

#include <drawkit.h>

using DIMSTYLE = MDMDIMSTYLE;

// The degree sign the angular kind writes after its value.
constexpr char16_t kKvwDegreeSign = u'\u00B0';
// The most decimals the formatter writes.
constexpr uint8_t kKvwMaxDimDecimals = 99;
// The template field of the files below version 40: 64 characters and a 0.
constexpr size_t kKvwDimTemplateField = 65;
// The fixed fields of the style at the front of every dimension body.
constexpr uint32_t kKvwDimFrontFixed = 51;

// The values a new dimension's style starts with; the template is the
// caller's own string.
void KvwDimStyleDefaults(DIMSTYLE* s);

// The value in the style's form, replacing every "<>" of the template; the
// prefix is written before each value unless it is 0 or a space. The result
// goes into work, which is emptied first.
void FormatDimText(const char16_t* tmpl, IStr* work, const DIMSTYLE& s, char16_t prefix, double value);
// The same for an angle in radians, written in degrees; the suffix follows
// each value unless it is 0 or a space.
void FormatAngleText(const char16_t* tmpl, IStr* work, const DIMSTYLE& s, char16_t suffix, double radians);

// The style's front of a body: its fixed fields and the template (UTF-16
// from version 40, the 65-byte field below). The reader fills `into` and the
// template only when all of it is read; false for a body too short or a
// template field without its 0.
bool KvwReadDimFront(CBlockReader& in, uint32_t version, DIMSTYLE* into, IStr* tmpl);
void KvwWriteDimFront(CBlockWriter& out, uint32_t version, const DIMSTYLE& s);
uint32_t KvwDimFrontSize(uint32_t version, const DIMSTYLE& s);

// The dimension text at the end of a body (zero-terminated, UTF-16 from
// version 40, 8-bit below) and its stored size.
uint32_t KvwDimTextSize(uint32_t version, IStr* text);
