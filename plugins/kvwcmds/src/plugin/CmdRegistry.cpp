/*
 * Holds the plug-in's command table: 109 rows, numbered 1 to 109 in order, each pairing a name
 * with its start function and a variant flag. Only rows 71 to 81 carry true; all the others carry
 * false. Some names share a start function: LINE and LINE2 both start StartCmdLine2, and SYMREFM
 * and INSSYM both start StartCmdSymRefM. KvwCmdRows hands the table out with its length, and
 * RegisterKvwCommands passes the whole table to RegisterCmdRows in a single call.
 */
#include "plugin/CmdRegistry.h"

#include <iterator>

#include "change/CCmdChangeC.h"
#include "change/CCmdReSnap.h"
#include "circle/CCmdCir2.h"
#include "circle/CCmdCir3.h"
#include "circle/CCmdCirD.h"
#include "circle/CCmdCirP.h"
#include "circle/CCmdCirR.h"
#include "arc/CCmdArcB.h"
#include "arc/CCmdArcR.h"
#include "arc/CCmdArcS.h"
#include "ellipse/CCmdElipA.h"
#include "ellipse/CCmdElipC.h"
#include "ellipse/CCmdElipI.h"
#include "ellipse/CCmdElipP.h"
#include "shapes/CCmdBox.h"
#include "shapes/CCmdPoint2.h"
#include "shapes/CCmdRPoly.h"
#include "space/CCmdArc3d.h"
#include "space/CCmdCir3d.h"
#include "line/LineCmds.h"
#include "links/CCmdMakeDirXLink.h"
#include "links/CCmdMakeFolder.h"
#include "links/CCmdXLink.h"
#include "diagram/CCmdGSLink.h"
#include "diagram/CCmdGShape.h"
#include "paste/CCmdPasteObj.h"
#include "dbln/CCmdDbln.h"
#include "docobjs/CCmdCalendar.h"
#include "docobjs/CCmdDGrid.h"
#include "docobjs/CCmdIndex.h"
#include "docobjs/CCmdMakeFactory.h"
#include "docobjs/CCmdPage.h"
#include "docobjs/CCmdToolPalette.h"
#include "path/CCmdPath2.h"
#include "path/CCmdPath3.h"
#include "order/CCmdFront.h"
#include "sheets/CCmdSheet.h"
#include "sheets/SheetSteps.h"
#include "symbols/CCmdDelSym.h"
#include "symbols/CCmdGroup.h"
#include "symbols/CCmdLayoutSyms.h"
#include "symbols/CCmdSymRef.h"
#include "symbols/ListSyms.h"
#include "text/CCmdMText.h"
#include "text/CCmdPText.h"
#include "text/CCmdText2.h"
#include "text/CCmdTxItem.h"
#include "transform/CCmdDynRot.h"
#include "transform/CCmdDynScl.h"
#include "transform/CCmdMirror.h"
#include "transform/CCmdRotAln.h"
#include "transform/CCmdRotate.h"
#include "transform/CCmdScale.h"
#include "transform/CCmdStretch.h"
#include "image/CCmdImage.h"
#include "image/CCmdWriteImg.h"
#include "sound/CCmdPlaySound.h"

namespace {

// Rows of the full table whose commands this library carries, in the order
// of the full table; each further command goes in at its own row number.
constexpr CmdRow kRows[] = {
    {1, u"STRETCH", &StartCmdStretch, false},
    {2, u"QSTRETCH", &StartCmdQStretch, false},
    {3, u"MIRROR", &StartCmdMirror, false},
    {4, u"MIRCPY", &StartCmdMirCpy, false},
    {5, u"CHANGELC", &StartCmdChangeLC, false},
    {6, u"CHANGEFC", &StartCmdChangeFC, false},
    {7, u"CHANGELS", &StartCmdChangeLS, false},
    {8, u"CHANGEFS", &StartCmdChangeFS, false},
    {9, u"CHANGELYR", &StartCmdChangeLyr, false},
    {10, u"CHANGELW", &StartCmdChangeLW, false},
    {11, u"SCALE", &StartCmdScale, false},
    {12, u"DYNSCL", &StartCmdDynScl, false},
    {13, u"ROTATE", &StartCmdRotate, false},
    {14, u"ROTALN", &StartCmdRotAln, false},
    {15, u"DYNROT", &StartCmdDynRot, false},
    {16, u"POINT", &StartCmdPoint2, false},
    {17, u"TEXT2", &StartCmdText2, false},
    {18, u"MTEXT", &StartCmdMText, false},
    {19, u"PTEXT", &StartCmdPText, false},
    {20, u"PTEXTWH", &StartCmdPTextWH, false},
    {21, u"LINE", &StartCmdLine2, false},
    {22, u"LINE2", &StartCmdLine2, false},
    {23, u"DBLN", &StartCmdDbln, false},
    {24, u"CIRP", &StartCmdCirP, false},
    {25, u"CIRD", &StartCmdCirD, false},
    {26, u"CIRR", &StartCmdCirR, false},
    {27, u"CIR2", &StartCmdCir2, false},
    {28, u"CIR3", &StartCmdCir3, false},
    {29, u"ARCS", &StartCmdArcS, false},
    {30, u"ARCR", &StartCmdArcR, false},
    {31, u"ARC3", &StartCmdArc3, false},
    {32, u"ARCB", &StartCmdArcB, false},
    {33, u"ARROW", &StartCmdArrow, false},
    {34, u"DARROW", &StartCmdDArrow, false},
    {35, u"SARROW", &StartCmdSArrow, false},
    {36, u"SDARROW", &StartCmdSDArrow, false},
    {37, u"BOX", &StartCmdBox, false},
    {38, u"RPOLY", &StartCmdRPoly, false},
    {39, u"SPLINE2", &StartCmdSpline2, false},
    {40, u"PSPLINE", &StartCmdPSpline, false},
    {41, u"SPOLY2", &StartCmdSPoly2, false},
    {42, u"PSPOLY", &StartCmdPSPoly, false},
    {43, u"ELIPP", &StartCmdElipP, false},
    {44, u"ELIPA", &StartCmdElipA, false},
    {45, u"ELIPC", &StartCmdElipC, false},
    {46, u"ELIPI", &StartCmdElipI, false},
    {47, u"TOOLPALETTE", &StartCmdToolPalette, false},
    {48, u"IMAGE", &StartCmdImage, false},
    {49, u"MAKEFACTORY", &StartCmdMakeFactory, false},
    {50, u"CALENDAR", &StartCmdCalendar, false},
    {51, u"BOOK", &StartCmdBook, false},
    {52, u"PAGE", &StartCmdPage, false},
    {53, u"DGRID", &StartCmdDGrid, false},
    {54, u"TDATE", &StartCmdTDate, false},
    {55, u"TTIME", &StartCmdTTime, false},
    {56, u"TFILENAME", &StartCmdTFileName, false},
    {57, u"PASTEOBJ", &StartCmdPasteObj, false},
    {58, u"TXTAG", &StartCmdTxTag, false},
    {59, u"RESNAP", &StartCmdReSnap, false},
    {60, u"FRONT", &StartCmdFront, false},
    {61, u"BACK", &StartCmdBack, false},
    {62, u"ABOVE", &StartCmdAbove, false},
    {63, u"BELOW", &StartCmdBelow, false},
    {64, u"GROUP", &StartCmdGroup, false},
    {65, u"MPOLY", &StartCmdMPoly, false},
    {66, u"SYMDEF", &StartCmdSymDef, false},
    {67, u"DELSYM", &StartCmdDelSym, false},
    {68, u"SYMREF", &StartCmdSymRef, false},
    {69, u"SYMREFM", &StartCmdSymRefM, false},
    {70, u"INSSYM", &StartCmdSymRefM, false},
    {71, u"LISTSYMS", &StartCmdListSyms, true},
    {72, u"LAYOUTSYMS", &StartCmdLayoutSyms, true},
    {73, u"LINE3", &StartCmdLine3, true},
    {74, u"CIR3D", &StartCmdCir3d, true},
    {75, u"ARC3D", &StartCmdArc3d, true},
    {76, u"PATH3", &StartCmdPath3, true},
    {77, u"POLY3", &StartCmdPoly3, true},
    {78, u"SPLINE3", &StartCmdSpline3, true},
    {79, u"SPOLY3", &StartCmdSPoly3, true},
    {80, u"PSPLINE3", &StartCmdPSpline3, true},
    {81, u"PSPOLY3", &StartCmdPSPoly3, true},
    {82, u"MAKEDIRFOLDER", &StartCmdMakeDirFolder, false},
    {83, u"MAKEDIRXLINK", &StartCmdMakeDirXLink, false},
    {84, u"GSRECT", &StartCmdGSRect, false},
    {85, u"GSRRECT", &StartCmdGSRRect, false},
    {86, u"GSDIAMOND", &StartCmdGSDiamond, false},
    {87, u"GSTERMINAL", &StartCmdGSTerminal, false},
    {88, u"GSCIRCLE", &StartCmdGSCircle, false},
    {89, u"GSELLIPSE", &StartCmdGSEllipse, false},
    {90, u"GSFOLDER", &StartCmdGSFolder, false},
    {91, u"GSLINK", &StartCmdGSLink, false},
    {92, u"XLINK", &StartCmdXLink, false},
    {93, u"PLAYSOUND", &StartCmdPlaySound, false},
    {94, u"STOPSOUND", &StartCmdStopSound, false},
    {95, u"RECORDSOUND", &StartCmdRecordSound, false},
    {96, u"WRIMGFILE", &StartCmdWrImgFile, false},
    {97, u"WRIMGCLIP", &StartCmdWrImgClip, false},
    {98, u"NEWSHEETDLG", &StartCmdNewSheetDlg, false},
    {99, u"RENAMESHEETDLG", &StartCmdRenameSheetDlg, false},
    {100, u"REORDERSHEETSDLG", &StartCmdReorderSheetsDlg, false},
    {101, u"NEWSHEET", &StartCmdNewSheet, false},
    {102, u"NEXTSHEET", &StartCmdNextSheet, false},
    {103, u"PRIORSHEET", &StartCmdPriorSheet, false},
    {104, u"FIRSTSHEET", &StartCmdFirstSheet, false},
    {105, u"SWITCHSHEET", &StartCmdSwitchSheet, false},
    {106, u"DELSHEET", &StartCmdDelSheet, false},
    {107, u"MOVESHEET", &StartCmdMoveSheet, false},
    {108, u"COPYSHEET", &StartCmdCopySheet, false},
    {109, u"INDEX", &StartCmdIndex, false},
};

// A new row goes in at its own number; whenever CmdRowsInOrder rejects the table, the build stops
// here rather than registering names in a shifted order.
static_assert(CmdRowsInOrder(kRows), "the rows are registered in the order of their numbers");

}  // namespace

// The pointer answered is the static table itself, which lasts for the whole process and is never
// null.
const CmdRow* KvwCmdRows(size_t* count)
{
    // A null count is allowed when only the table is wanted; otherwise it receives
    // std::size(kRows), 109 for the rows shown.
    if (count)
        *count = std::size(kRows);
    return kRows;
}

void RegisterKvwCommands(IMObject* cmdMgr, ISystem* system)
{
    // The brace list bundles the register message, the system object asked about the variant,
    // kKvwVariantFlags and kKvwVariantTestAfterRow (70). cmdMgr and system are passed on as given,
    // unchecked here, and the answer of RegisterCmdRows is not kept.
    RegisterCmdRows(cmdMgr, kRows, {MSG_CmdMgrRegister, system, kKvwVariantFlags, kKvwVariantTestAfterRow});
}
