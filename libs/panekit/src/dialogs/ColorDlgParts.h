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
    // A user's alpha of 0 is kept as 1 (only the dialogs' "Transparent"
    // makes a colour 0); answers whether it was 0, which marks the colour
    // transparent.
    bool KeepAlpha();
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

// The channel edits and sliders of a dialog, found by their ids.
void FindChannelControls(IMObject* dialog, const uint32_t (&editIds)[kChannels],
                         const uint32_t (&sliderIds)[kChannels], IMObject** edits, IMObject** sliders);
// Shows each channel in its edit (`editMsg` says in which number form) and
// on its slider.
void ShowChannels(const ColorChannels& ch, IMObject* const* edits, uint32_t editMsg, IMObject* const* sliders);
// The channel of the slider that sent a notice, with the slider's position
// in *pos; kChannels for a notice of no channel slider.
size_t SliderChannel(const MSGS_CtlNotify* n, const uint32_t (&sliderIds)[kChannels], IMObject* const* sliders,
                     uint32_t* pos);
