#pragma once
// What the user-interface style manager (slot 49, message class 0x3E)
// answers: controls and windows name an element and a state and the manager
// paints the matching part. Declared here only, so that the control base can
// send it too; the manager, its elements and records are in panekit/style.

#include <cstdint>

enum : uint32_t {
    MSG_UIStyleGetName = 15873,
    MSG_UIStyleLoad = 15874,
    MSG_UIStyleAddSet = 15875,            // MSGS_UIStyleAddSet*
    MSG_UIStyleSave = 15876,
    MSG_UIStyleApply = 15877,
    MSG_UIStyleFillList = 15878,          // tree list
    MSG_UIStyleSelect = 15879,            // wide name
    MSG_UIStylePaintCtlBack = 15882,      // MSGS_UIStylePaintCtl*
    MSG_UIStylePaintCtlFrame = 15883,     // MSGS_UIStylePaintCtl*
    MSG_UIStylePaintCaption = 15884,      // MSGS_UIStylePaintCaption*
    MSG_UIStyleCaptionHitTest = 15885,    // MSGS_UIStyleCaptionHit*
    MSG_UIStyleInsetRect = 15886,         // MSGS_UIStyleRect*
    MSG_UIStyleFitRect = 15887,           // also sent by the control base
    MSG_UIStylePaintChildren = 15888,     // MSGS_UIStyleRect*
    MSG_UIStylePaintCaptionBack = 15895,  // MSGS_UIStyleRect*
    MSG_UIStylePaintCaptionFrame = 15896, // MSGS_UIStyleRect*
    MSG_UIStyleCaptionHeight = 15902,
    MSG_UIStyleGetColor = 15903,          // MSGS_UIStyleGetColor*
    MSG_UIStyleGetImage = 15904,          // image code
    MSG_UIStyleTextHeight = 15905,
    MSG_UIStyleSetTextColor = 15906,      // colour, 0 = none
    MSG_UIStyleBeginPaint = 15912,        // MSGS_UIStyleBeginPaint*
    MSG_UIStyleSetElement = 15913,        // MSGS_UIStyleSetElement*
    MSG_UIStylePaint = 15914,             // state
    MSG_UIStyleSetRect = 15915,           // RECT*
    MSG_UIStylePaintBack = 15932,         // state
    MSG_UIStylePaintGlyph = 15933,        // state
    MSG_UIStylePaintBorder = 15934,       // state
    MSG_UIStylePaintText = 15935,         // MSGS_UIStylePaintText*
    MSG_UIStylePaintImage = 15936,        // MSGS_UIStylePaintImage*
    MSG_UIStylePaintIcon = 15937,         // state
    MSG_UIStylePaintLine = 15938,         // MSGS_UIStylePaintLine*
    MSG_UIStylePaintGroupBox = 15952,     // MSGS_UIStylePaintGroupBox*
    MSG_UIStylePaintTreeRow = 15953,      // MSGS_UIStylePaintTreeRow*
    MSG_UIStyleHitExpander = 15954,       // MSGS_UIStyleHitExpander*
    MSG_UIStylePaintListRow = 15955,      // MSGS_UIStylePaintListRow*
    MSG_UIStylePaintScrollBar = 15956,    // MSGS_UIStylePaintScrollBar*
    MSG_UIStyleHitScrollBar = 15957,      // MSGS_UIStyleHitScrollBar*
};
