#pragma once
// The internal-font manager (slot 25, hIntFontMgr): the TrueType fonts of the
// user interface. It keeps the program's own font list, loads faces by file
// name from the packs and the fonts folders, and makes UI font objects on
// them. Faces are nodes of "Integer Font Faces" (slot 79), font objects of
// "Integer Fonts" (slot 78). The engine owner under it (CFTFontMgr) and the
// faces (CFTFace) answer the ids below as well.
//
// Numbers other objects use too: 28161 (the layout-font manager's
// MSG_FontMgrGetFont, slot 36), 28360 and 28361 (the bidirectional object's),
// and 28362 here twice: MSG_IntFontGet to the manager, MSG_FTMgrMakeFont to
// the engine owner it keeps and alone talks to.

#include <cstdint>

#include <basekit.h>

#include "basekit/protocol/WinMgrMsgs.h"
#include "panekit/core/Export.h"

enum : uint32_t {
    // The manager in slot 25.
    MSG_IntFontGetFont = 28161,          // file name or null -> new font object
    MSG_IntFontGetList = 28194,          // none -> IStrList* (borrowed)
    MSG_IntFontLoad = 28360,             // file name or null -> face with one reference
    MSG_IntFontFind = 28361,             // MSGS_IntFontFind* -> 1 found, 0 not
    MSG_IntFontGet = 28362,              // file name or null -> loaded face (borrowed)
    // The engine owner.
    MSG_FTMgrMakeFont = 28362,           // CFTFace* -> new font object
    MSG_FTMgrLoadFace = 28363,           // file name -> new face or null
    // A face.
    MSG_IntFaceGetFTFace = 28370,        // none -> the engine face
    MSG_IntFaceFlush = 28371,            // none -> 0
    MSG_IntFaceSetSize = 28372,          // pixel size (at most kIntFaceMaxPixelSize) -> 0
    MSG_IntFaceGetGlyph = 28373,         // character -> glyph copy the caller frees
    MSG_IntFaceGetAdvance = 28374,       // MSGS_IntFaceGetAdvance* -> 1, 0 on failure
};

// The largest pixel size a face takes: one glyph of it is a coverage bitmap
// of up to this many pixels squared, so larger sizes are refused.
constexpr uint32_t kIntFaceMaxPixelSize = 4096;

// Object kind of a face (MSG_DbOType); font objects add their kind to it.
constexpr uint32_t kIntFaceOType = 0x90000;

// A font file search: on success data and size describe the file's bytes;
// shared is 1 when they belong to a pack (not to be freed), 0 when they were
// read for the caller (freed with the system object's MSG_SysFree).
struct INTFONTFILE {
    IStr* name;
    void* data;
    uint32_t size;
    uint8_t shared;
};

struct MSGS_IntFontFind {
    INTFONTFILE* file;
    IStr* folder;   // not used
};

struct MSGS_IntFaceGetAdvance {
    uint16_t character;
    int32_t* out;   // two words: the advance {x, y} in 16.16
};

// Makes the internal-font manager into slot 25 with its engine owner, its
// font list and its first faces; null when the slot is taken. The window
// system makes it once; it lives until the process ends.
PANEKIT_API IMObject* MakeIntFontMgr();
