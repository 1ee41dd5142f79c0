#pragma once
// The global pointer table: 4096 object slots shared by every deliverable.
// Service objects sit in fixed slots for the life of the process.
//
// Each deliverable keeps its own pointer `pgp` to the table. basekit's own
// points at the table from the moment basekit is loaded and is never written:
// other threads read the table through it while plug-ins load. It is hidden,
// like every deliverable's: a program that defines a `pgp` of its own with
// default visibility cannot take it over.
// Every other library, plug-in and program writes KV_DEFINE_PGP() in exactly
// one of its sources, which defines a hidden `pgp` and sets it from
// GetGPAdr() while the deliverable is loaded, before any of its code runs.

#include <cstddef>

#include "basekit/core/IMObject.h"

constexpr size_t kGPSlotCount = 4096;

// Answers the table, which basekit's own pgp already points at: a call from
// any deliverable, at any time, writes nothing another thread could be
// reading.
BASEKIT_API IMObject** GetGPAdr();
// Clears all 4096 slots; GetGPAdr must have run.
BASEKIT_API void InitGPPtrs();

extern KV_HIDDEN IMObject** pgp;

#define KV_DEFINE_PGP()                                                          \
    KV_HIDDEN IMObject** pgp = nullptr;                                          \
    namespace {                                                                  \
    __attribute__((constructor(101))) void KvSetOwnPgp() { pgp = GetGPAdr(); }   \
    }

// Slot numbers. h names hold objects, p names hold constant pointers.
enum GPSlot : size_t {
    // application and core services
    hApplication = 0,
    hSystem = 1,
    hServices = 2,
    hWinMgr = 3,
    hPaletteMgr = 4,
    hRscMgr = 5,
    hScriptMgr = 6,
    hXPMgr = 7,
    hDocMgr = 8,
    hMenuMgr = 9,
    hIniMgr = 10,
    hMsgQueue = 11,
    hGCurve = 12,
    hMakeMgr = 13,
    hCurTooltip = 14,
    hPrintMgr = 15,
    hFontMgr = 16,
    hSessionMgr = 18,
    hInstallInfoMgr = 19,
    hReserved21 = 21,
    hPackMgr = 23,
    hCmdMgr = 24,
    hIntFontMgr = 25,
    hImageMgr = 26,
    pAppInfo = 27,
    hLogMgr = 28,
    hTimeMgr = 30,
    hSubscribe = 31,
    hMetadata = 32,
    hTxEdit = 33,
    hAtrMgr = 34,
    hGEngine = 35,
    hFontMgr2 = 36,
    pszBundleName = 37,
    pszInstallDir = 38,
    hCmdRcvr = 40,
    hToolsMgr = 41,
    hSoundSvc = 42,
    hWirehub = 43,
    hEMAcctMgr = 44,
    hWebSvc = 45,
    hEnumMgr = 48,
    hUIStyleMgr = 49,
    hCmdScanExpr = 50,
    hWinSys52 = 52,
    pszShortName = 53,
    hCodeTools = 57,
    hSettingsMgr = 59,
    hMacroMgr = 60,
    // object tree
    hDbMasterList = 70,
    hCtlList = 71,
    hXPList = 72,
    hCmdList = 73,
    hDocList = 74,
    hImageList = 75,
    hIntFontList = 78,
    hIntFaceList = 79,
    hUIStyleList = 80,
    // script manager's pause prompt text
    hScriptPausePrompt = 89,
    hRefList = 90,
    // window system
    hActiveTextEdit = 91,
    hCurAlert = 92,
    hUIDoc = 93,
    hCmdEngine94 = 94,
    hNoInputWin = 99,
    hFocusCtl = 100,
    // commands
    hCurCmd = 101,
    hBaseCmd = 102,
    hCmdEnt = 103,
    hCmdDoc = 104,
    hDocWindow = 110,
    hWinSys111 = 111,
    hMouseWin = 112,
    hMenuBarWin = 113,
    hCurCanvas = 150,
    hCmdEngine151 = 151,
    hCmdEngine152 = 152,
    hCurDoc = 153,
    hCsrDoc = 200,
    hCsrView = 201,
    hCsrSheet = 202,
    hCsrSheetView = 203,
    hOverGDraw = 204,
    hCsrOverlay = 205,
    pCsrPt0 = 206,
    pCsrPt1 = 207,
    pCsrPt = 208,
    pCsrPt2 = 209,
    hCsrDocCtl = 210,
    hCsrCanvas = 211,
    hCsrTracker = 212,
    hLastDoc = 213,
    hHitEnt = 220,
    hActiveObj = 221,
    hActiveObjDoc = 222,
    kLastGPSlot = kGPSlotCount - 1,
};

// The object in a slot, viewed as the interface the caller expects.
template <class T = IMObject>
inline T* GPObj(size_t slot)
{
    return static_cast<T*>(pgp[slot]);
}

// The one services message every deliverable compiles in: read a whole file.
// *data is null on failure; the data is freed with the system object's
// memory messages.
constexpr uint32_t MSG_SvcReadFile = 0x623;
struct MSGS_SvcReadFile {
    const char16_t* path;
    void** data;
    uint32_t* size;
};

inline bool SvcReadFile(const char16_t* path, void** data, uint32_t* size)
{
    IMObject* svc = pgp[hServices];
    if (!svc) {
        *data = nullptr;
        return false;
    }
    MSGS_SvcReadFile m{path, data, size};
    return MsgBool(svc->Msg(MSG_SvcReadFile, &m));
}
