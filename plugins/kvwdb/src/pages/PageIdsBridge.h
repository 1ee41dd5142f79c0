#pragma once
// Ids and records of the sheets, the header's switches and the document's
// sheet list, as their owners declare them. Kept here only until their
// protocol lands on this branch.

#include <cstdint>

enum : uint32_t {
    MSG_EntSheetFlag7 = 2936,
    MSG_EntSheetHidden = 2937,
    MSG_EntSheetLocked = 2938,
    MSG_EntSheetFlag4 = 2939,
    MSG_EntSheetPrint = 2940,
    MSG_EntSheetFlag6 = 2941,
    MSG_EntSheetName = 2942,
    MSG_EntSetSheetHidden = 2946,
    MSG_EntSetSheetLocked = 2947,
    MSG_EntSetSheetFlag4 = 2948,
    MSG_EntSetSheetPrint = 2949,
    MSG_EntSetSheetFlag6 = 2950,
    MSG_EntSetSheetName = 2951,
    MSG_DocSetTrackMode = 26502,
    MSG_DocGetGridOn = 26508,
    MSG_DocGetSnapOn = 26509,
    MSG_DocGetOrthoLock = 26511,
    MSG_DocGetAttachOn = 26512,
    MSG_DocGetDepthOn = 26513,
    MSG_DocGetHideOtherSheets = 26514,
    MSG_DocSetGridOn = 26518,
    MSG_DocSetSnapOn = 26519,
    MSG_DocSetOrthoLock = 26521,
    MSG_DocSetAttachOn = 26522,
    MSG_DocSetDepthOn = 26523,
    MSG_DocSetHideOtherSheets = 26524,
    MSG_DocEnumSheetsItem = 26540,
    MSG_GridGetCur = 13316,
};

struct MSGS_DocNewSheet {
    const char16_t* name;
    uint32_t flags;
};
