#pragma once
// Message boxes that show a web page or a piece of HTML instead of plain
// text. The web control inside them is an outside component: it sits in
// slot 45 (hWebSvc) and registers the keyword WEBCTL with the control maker.
// While slot 45 is empty the Make functions open nothing and answer null,
// which callers take as "not shown". Otherwise they answer the box's owner,
// which lives until its dialog ends and then releases itself.

#include <cstdint>

#include <basekit.h>

#include "panekit/core/Export.h"
#include "panekit/dialogs/StdBoxes.h"

// What the box asks of the web control.
enum : uint32_t {
    MSG_WebNavigate = 34108,   // wide URL: show the page at it
    MSG_WebSetHTML = 34109,    // wide HTML text: show it
};

// The box's web control id in its layout.
constexpr uint32_t kHtmlBoxWebCtl = 500;

// The texts are copied: the caller's may go away after the call.
PANEKIT_API IDialog* MakeDlgHTMLMsg(const char16_t* title, const char16_t* html);
PANEKIT_API IDialog* MakeDlgURLMsg(const char16_t* title, const char16_t* url);
