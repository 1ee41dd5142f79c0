#pragma once
// What the three colour dialogs share: their layouts, the four channels of
// a colour and the colour built back from them, the channel sliders' set-up
// and the owner-drawn sample.

#include <cstddef>
#include <cstdint>

#include <basekit.h>

#include "panekit/controls/IButtonCtl.h"

class IDraw;

// Layout text ids of the framework resource script.
enum : uint32_t {
    kLayoutColor = 100,
    kLayoutEditPalColor = 132,
    kLayoutColorSelect = 145,
};

// The channels in the order of the sliders and edits: red, green, blue, alpha.
enum : uint32_t {
    kRed = 0,
    kGreen = 1,
    kBlue = 2,
    kAlpha = 3,
    kChannels = 4,
};

struct ColorChannels {
    uint32_t v[kChannels] = {};

    // The channels of a colour value; a reference is resolved through the
    // palette manager first.
    static ColorChannels Of(uint32_t value);
    // Each channel gives its low byte: (alpha << 24) | (blue << 16) | (green << 8) | red.
    uint32_t Build() const;
};

// The colour value the palette manager gives a value (the value itself
// without a manager).
uint32_t ResolveColor(uint32_t value);

// Gives each channel slider its thumb colour and every listed control the
// owner as its notify target (null entries are passed over).
void SetChannelSliders(IMObject* const* sliders);
void SetNotifyTargets(IMObject* const* controls, size_t count, IMObject* owner);

// The sample button's face: a pattern of black, blue-grey, three coloured
// lines and the word "Text", then the colour over all of it when it is
// opaque, or over its left part so that a translucent colour shows against
// the pattern beside it.
void PaintColorSample(const MSGS_BtnOwnerDraw* od, uint32_t color, uint32_t alpha);

// The index of an id in a table of control ids, or the table's size.
template <size_t N>
size_t IndexOf(const uint32_t (&ids)[N], uint32_t id)
{
    size_t i = 0;
    while (i < N && ids[i] != id)
        ++i;
    return i;
}

// The control of the dialog's sub-tree with that object id, or null.
IMObject* ColorDlgControl(IMObject* dialog, uint32_t id);
// The object id of a control that sent a notice.
uint32_t SenderId(IMObject* sender);
