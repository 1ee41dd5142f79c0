#pragma once
// A font type manager opens the font files of one extension as layout-font
// faces. The ".ttf" one starts the TrueType engine and knows the system
// fonts folder.

#include <cstdint>

#include "basekit/core/IMObject.h"
#include "panekit/core/Export.h"

class IStr;
class IFontFace2;

enum : uint32_t {
    MSG_FontTypeFolder = 28310,     // the fonts folder string (IStr*), or null
    MSG_FontTypeOpenFace = 28311,   // IStr* file name, taken over: a new face, or null
};

class KV_EXPORT IFontTypeMgr2 : public IMObject {
public:
    IStr* FontTypeFolder() { return static_cast<IStr*>(Msg(MSG_FontTypeFolder, nullptr)); }
    // The name string passes to the face, or is released when none is made.
    IFontFace2* FontTypeOpenFace(IStr* name) { return static_cast<IFontFace2*>(Msg(MSG_FontTypeOpenFace, name)); }
};
