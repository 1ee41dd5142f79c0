#pragma once
// The clipboard and dropped data. The window manager (slot 3) is the one
// door to both: callers send it the ids below and name formats by a small
// slot number instead of a format word. Text, file names and URLs travel
// through the system's clipboard as UTF-8 text; raw data, "PNG" and
// device-independent bitmaps stay in a store inside the process, and on X
// the "PNG" block is also offered to other programs as image/png. Pasting
// an image takes our own block first, else another program's image/png,
// else its image/bmp. A copy replaces everything: copying text empties the
// store, copying an image or raw data empties the system's text, and a new
// clipboard of another program empties the store.
//
// Dropped files and text arrive as a data object of our own (IDropData)
// that offers its bytes by slot; on X a program that names its formats
// drops links with their titles, HTML, UTF-8 text and PNG images too, all
// in one data object. The window hands it to the control under the drop
// point in MSG_WinDrop, and the receiver reads it back with the Drop...
// messages. The caller owns every object a message answers.

#include <cstdint>

#include <basekit.h>

#include "basekit/protocol/WinMgrMsgs.h"
#include "panekit/core/Export.h"

// The slots the table starts with; registered names follow from 14 on.
enum CLIPSLOT : uint32_t {
    CLIP_NONE = 0,
    CLIP_URLW = 1,          // "UniformResourceLocatorW"
    CLIP_URL = 2,           // "UniformResourceLocator", 8-bit
    CLIP_FILENAMEW = 3,     // "FileNameW"
    CLIP_FILENAME = 4,      // "FileName", 8-bit
    CLIP_UNICODETEXT = 5,
    CLIP_TEXT = 6,          // 8-bit
    CLIP_DIB = 7,
    CLIP_FILECONTENTS = 8,
    CLIP_MOZMESSAGE = 9,    // "text/x-moz-message"
    CLIP_HTMLFORMAT = 10,   // "HTML Format", 8-bit
    CLIP_TEXTHTML = 11,     // "text/html"
    CLIP_MOZPLACE = 12,     // "text/x-moz-place"
    CLIP_PNG = 13,
    CLIP_FIRSTFREE = 14,    // also the drop kind "nothing usable"
};

// The table's size; the last word always stays 0.
constexpr uint32_t kClipSlots = 200;

// Format words of the predefined formats; registered names get words from
// kClipFirstRegistered on.
enum : uint32_t {
    CLIPFMT_TEXT = 1,
    CLIPFMT_DIB = 8,
    CLIPFMT_UNICODETEXT = 13,
    CLIPFMT_NONE = 0xFFFFFFFFu,
};
constexpr uint32_t kClipFirstRegistered = 0xC000;

struct MSGS_WinMgrDropGet {
    IMObject* data;   // the dropped data object
    uint32_t slot;
};

struct MSGS_WinMgrClipSetData {
    uint32_t slot;
    const void* data;
    uint32_t size;
};

// Drop effects and the keys that choose them (the mouse packet's bits).
enum DROPEFFECT : uint32_t {
    DROPEFFECT_NONE = 0,
    DROPEFFECT_COPY = 1,
    DROPEFFECT_MOVE = 2,
};
constexpr uint32_t kDropKeyShift = 0x04;
constexpr uint32_t kDropKeyControl = 0x08;

// The dropped data object: bytes by slot, as the clipboard would hold them
// (wide text with its terminating zero).
constexpr uint32_t MSGC_DROPDATA = 0x3D00;
enum : uint32_t {
    MSG_DropDataHas = 0x3D00,   // slot -> 1 when offered
    MSG_DropDataGet = 0x3D01,   // MSGS_DropDataGet* -> 1 when offered
    MSG_DropDataSet = 0x3D02,   // MSGS_DropDataSet*: offers (or replaces) a slot
};

struct MSGS_DropDataGet {
    uint32_t slot;
    const uint8_t** bytes;   // out: valid while the object lives and the slot is unchanged
    uint32_t* size;          // out
};

struct MSGS_DropDataSet {
    uint32_t slot;
    const void* bytes;
    uint32_t size;
};

class PANEKIT_API IDropData : public IMObject {
public:
    bool DropDataHas(uint32_t slot) { return MsgBool(Msg(MSG_DropDataHas, MsgParm(slot))); }
    bool DropDataGet(uint32_t slot, const uint8_t** bytes, uint32_t* size)
    {
        MSGS_DropDataGet m{slot, bytes, size};
        return MsgBool(Msg(MSG_DropDataGet, &m));
    }
    void DropDataSet(uint32_t slot, const void* bytes, uint32_t size)
    {
        MSGS_DropDataSet m{slot, bytes, size};
        Msg(MSG_DropDataSet, &m);
    }
};

// An empty data object with one reference.
PANEKIT_API IDropData* MakeDropData();
// The data object of one dropped item: a file offers its path in slot 3,
// a text that reads as a URL offers slot 1, any other text slot 5. The
// UTF-8 is decoded with U+FFFD for broken sequences; a path is taken as it
// stands.
PANEKIT_API IDropData* MakeDropDataItem(bool file, const char* utf8, uint32_t size);
// The kind of a drop: the first slot offered in the order 7, 11, 10, 9, 1,
// 2, 3, 4, 5, 6; 14 when none is.
PANEKIT_API uint32_t DropKindOf(IDropData* data);
// The effect a drop takes from the keys held (kDropKey... bits) and the
// effects the source allows: Ctrl copies, Shift moves, else copy, then move
// (move wins when both are allowed); none when nothing fits.
PANEKIT_API uint32_t DropEffectOf(uint32_t keys, uint32_t allowed);

// The readers of dropped HTML, on the text of the "HTML Format" slot with
// LF line ends: the source address (0 for a "chrome:" one), the first
// image's address and its caption. Each answers a new string or 0.
PANEKIT_API IStr* DropHtmlSourceURL(const char16_t* html, uint32_t length);
PANEKIT_API IStr* DropHtmlImgSrc(const char16_t* html, uint32_t length);
PANEKIT_API IStr* DropHtmlImgAlt(const char16_t* html, uint32_t length);
