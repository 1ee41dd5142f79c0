#pragma once
// What the keyword makers of the controls share: the parent on the stack
// top, and the template fields (the id and location most keywords start
// with among them).

#include <cstdint>
#include <string>

#include <basekit.h>

#include "panekit/controls/TplFields.h"

// The parent the stack top points at, or null.
inline IMObject* TopParent(IMObject** top)
{
    return top ? *top : nullptr;
}

// The fields a button keyword line starts with: its parent, id and
// location, and the option word that ends the line.
struct ButtonFields {
    IMObject* parent = nullptr;
    uint32_t id = 0;
    CTRLLOC loc{};
    std::u16string option;

    bool EndsDialog() const { return TplHasOption(option, u"ENDDLG"); }
    bool IsDefault() const { return TplHasOption(option, u"DEFAULT"); }
};

// Reads a button line: id and location, then whatever `middle` reads, then
// the option word. The cursor moves only when the whole line reads.
template <class Middle>
bool ReadButtonFields(const char16_t** cursor, IMObject** parentTop, ButtonFields* out, Middle middle)
{
    out->parent = TopParent(parentTop);
    const char16_t* c = cursor ? *cursor : nullptr;
    if (!out->parent || !TplIdLoc(&c, &out->id, &out->loc) || !middle(&c) || !TplWord(&c, &out->option))
        return false;
    *cursor = c;
    return true;
}

// Makes a control whose keyword line holds only its id and location: `make`
// gets the parent, the id and the location. The cursor moves only when the
// line reads.
template <class Make>
IMObject* MakeFromIdLoc(const char16_t** cursor, IMObject** parentTop, Make make)
{
    IMObject* parent = TopParent(parentTop);
    const char16_t* c = cursor ? *cursor : nullptr;
    uint32_t id = 0;
    CTRLLOC loc{};
    if (!parent || !TplIdLoc(&c, &id, &loc))
        return nullptr;
    *cursor = c;
    return make(parent, id, &loc);
}

// The fields of a dialog keyword line: id, width, height, title and the
// option word.
struct DialogFields {
    int32_t id = 0;
    int32_t width = 0;
    int32_t height = 0;
    std::u16string title;
    std::u16string option;
};

// Reads a dialog line; the cursor moves only when the whole line reads.
inline bool ReadDialogFields(const char16_t** cursor, DialogFields* out)
{
    const char16_t* c = cursor ? *cursor : nullptr;
    if (!TplInt(&c, &out->id) || !TplInt(&c, &out->width) || !TplInt(&c, &out->height) ||
        !TplString(&c, &out->title) || !TplWord(&c, &out->option))
        return false;
    *cursor = c;
    return true;
}
