#pragma once
// The session manager (global slot hSessionMgr) keeps the per-user settings
// of the user interface in one record; readers ask for the record's address
// and read its fields directly.

#include <cstdint>

#include <basekit.h>

#include "panekit/core/Export.h"

class IStr;

constexpr uint32_t MSGC_SESS = 0x1500;

enum : uint32_t {
    MSG_SessGetData = 0x1500,        // none -> SESSIONDATA*
    MSG_SessGetElapsed = 0x1501,     // uint32_t* out: tenths of a second since the start
    MSG_SessTimeAt = 0x1502,         // MSGS_SessTimeAt*
    MSG_SessGetCvtMergeLayer = 0x1503,
    MSG_SessLoad = 0x1504,           // none: reads session.ini
    MSG_SessAllowSave = 0x1505,      // none: session.ini is written at the end
    MSG_SessGetDfltFont = 0x1506,    // none -> const char16_t* file name of the default UI font
    MSG_SessSyncDfltFont = 0x1507,   // none -> 0: looks the default font up in the font list again
    MSG_SessSetDfltFont = 0x1508,    // wide file name
};

struct MSGS_SessTimeAt {
    uint32_t* tenths;
    uint64_t* out;
};

// The session record, fields in their fixed order. Flags are 0 or 1.
struct SESSIONDATA {
    uint64_t startTime;        // start of the session, 100-ns units since 1601
    int32_t weekStarts;        // WEEKSTARTS: 0 Sunday, 1 Monday
    int32_t reserved1;
    int32_t rbType;            // RBTYPE: right button
    int32_t mbType;            // MBTYPE: middle button
    int32_t mainMenu;          // MAINMENU
    int32_t saveCompressed;    // SAVECOMPRESSED
    int32_t editRedraw;        // EDITREDRAW
    int32_t objActions;        // OBJACTIONS
    int32_t reserved2;
    int32_t rolloverAlways;    // ROLLOVERALWAYS
    int32_t rolloverDrag;      // ROLLOVERDRAG
    int32_t rolloverDelay;     // ROLLOVERDELAY, milliseconds
    int32_t reserved3;
    int32_t cvtMergeLayer;     // CVTMERGELAYER
    int32_t reserved4;
    int32_t ttWaitMs;          // TTWAITMS
    int32_t ttShowMs;          // TTSHOWMS
    double aSaveMin;           // ASAVEMIN, minutes between auto-saves
    IStr* dfltFont;            // DFLTFONT, file name of the default UI font
    int32_t dfltFontIndex;     // its place in the internal font list
    int32_t canAnimate;        // CANANIMATE
    int32_t cvtOldEnts;        // CVTOLDENTS
    int32_t antialiasing;      // ANTIALIASING: 0 turns anti-aliased lines off
    IStr* uiDoc;               // UIDOC
    int32_t insideToolbars;    // INSIDETOOLBARS
    int32_t untitledDocWins;   // UNTITLEDDOCWINS
    int32_t sysFileDlgs;       // SYSFILEDLGS
    int32_t psMenuWidth;       // PSMENUWIDTH
    int32_t clipbdWidth;       // CLIPBDWIDTH
    int32_t clipbdHeight;      // CLIPBDHEIGHT
    IStr* newsDate;            // NEWSDATE
    IStr* uiStyleName;         // UISTYLENAME
    int32_t textHeight;        // TEXTHEIGHT
};

// The session manager: reads "%UserAppData/session.ini" unless Ctrl is held,
// stores itself in slot 18 and writes the file back when it goes, once
// MSG_SessAllowSave has come. Null when slot 18 is taken.
PANEKIT_API IMObject* MakeSessionMgr();

// The session's settings record, or null without a session manager.
inline SESSIONDATA* KvSession()
{
    IMObject* s = pgp[hSessionMgr];
    return s ? static_cast<SESSIONDATA*>(s->Msg(MSG_SessGetData, nullptr)) : nullptr;
}
