/*
 * Builds the services object and routes each message id to one handler. MakeServices allocates
 * with nothrow new, so a failed allocation gives the caller null instead of an exception. Msg
 * switches on the id and hands the message parameter to exactly one handler, whose return value
 * becomes the message's answer. Some ids share a handler: two comparison pairs and two angle pairs
 * reach the same method. The four tick-adding ids all reach AddTicks, told apart only by the tick
 * unit each case passes.
 */
#include "services/CServices.h"

#include <new>

// The caller gets a null pointer when allocation fails and must check for it before sending any
// message.
IMObject* MakeServices()
{
    return new (std::nothrow) CServices();
}

// The header declares this as Msg(uint32_t id, void* parm). Each case forwards the parameter
// pointer, MPPTR, without looking at it, so any null check is left to the handler.
void* CServices::Msg(MSGDISPATCH)
{
    // Only the services' own ids are answered: no base class takes the rest,
    // and ids of the range without an operation answer 0.
    switch (MSGID) {
    // Paths and path macros.
    case MSG_SvcExpandPath: return OnExpandPath(MPPTR);
    case MSG_SvcExpandPathStr: return OnExpandPathStr(MPPTR);
    case MSG_SvcFileExt: return OnFileExt(MPPTR);
    case MSG_SvcFileName: return OnFileName(MPPTR);
    case MSG_SvcCutFileName: return OnCutFileName(MPPTR);
    case MSG_SvcAppFilePath: return OnAppFilePath(MPPTR);
    case MSG_SvcNormPath: return OnNormPath(MPPTR);
    case MSG_SvcPgmFilePath: return OnPgmFilePath(MPPTR);
    case MSG_SvcSetExt: return OnSetExt(MPPTR);
    case MSG_SvcMatchList: return OnMatchList(MPPTR);
    case MSG_SvcIsInFolder: return OnIsInFolder(MPPTR);
    case MSG_SvcShortenPath: return OnShortenPath(MPPTR);
    // MSG_SvcACopy2 and MSG_SvcWCopy2 do not reach a copy handler: they reach the base-folder
    // handlers, whose folder replaces the "@" prefix of path specs.
    case MSG_SvcACopy2: return OnSetBaseFolderA(MPPTR);
    case MSG_SvcWCopy2: return OnSetBaseFolderW(MPPTR);

    // Files and folders.
    case MSG_SvcReadFile: return OnReadFile(MPPTR);
    case MSG_SvcWriteFile: return OnWriteFile(MPPTR);
    case MSG_SvcCopyFile: return OnCopyFile(MPPTR);
    case MSG_SvcBytesToStr: return OnBytesToStr(MPPTR);
    case MSG_SvcReadText: return OnReadText(MPPTR);
    case MSG_SvcWriteText: return OnWriteText(MPPTR);
    case MSG_SvcWriteOwnText: return OnWriteOwnText(MPPTR);
    case MSG_SvcFileKind: return OnFileKind(MPPTR);
    case MSG_SvcDeleteTree: return OnDeleteTree(MPPTR);
    case MSG_SvcDeleteTreeItem: return OnDeleteTreeItem(MPPTR);

    // Strings and comparisons.
    case MSG_SvcWLen: return OnWLen(MPPTR);
    case MSG_SvcALen: return OnALen(MPPTR);
    case MSG_SvcWCopy: return OnWCopy(MPPTR);
    case MSG_SvcACopy: return OnACopy(MPPTR);
    case MSG_SvcWCopyN: return OnWCopyN(MPPTR);
    case MSG_SvcCopyUntil: return OnCopyUntil(MPPTR);
    case MSG_SvcWCat: return OnWCat(MPPTR);
    case MSG_SvcWildMatch: return OnWildMatch(MPPTR);
    case MSG_SvcFindText: return OnFindText(MPPTR);
    case MSG_SvcHasWild: return OnHasWild(MPPTR);
    case MSG_SvcContains: return OnContains(MPPTR);
    case MSG_SvcSubStr: return OnSubStr(MPPTR);
    case MSG_SvcCountLines: return OnCountLines(MPPTR);
    case MSG_SvcGetLine: return OnGetLine(MPPTR);
    case MSG_SvcAToW: return OnAToW(MPPTR);
    case MSG_SvcWToA: return OnWToA(MPPTR);
    case MSG_SvcWCmpI: return OnWCmpI(MPPTR);
    case MSG_SvcWCmp: return OnWCmp(MPPTR);
    case MSG_SvcWCmpN: return OnWCmpN(MPPTR);
    // MSG_SvcACmpI2 falls through to the same handler as MSG_SvcACmpI, and MSG_SvcACmp2 to that of
    // MSG_SvcACmp. A change to either handler therefore changes both ids of its pair.
    case MSG_SvcACmpI2:
    case MSG_SvcACmpI: return OnACmpI(MPPTR);
    case MSG_SvcACmp2:
    case MSG_SvcACmp: return OnACmp(MPPTR);
    case MSG_SvcACmpNI: return OnACmpNI(MPPTR);
    case MSG_SvcWildMatchBytes: return OnWildMatchBytes(MPPTR);
    case MSG_SvcReplace: return OnReplace(MPPTR);
    case MSG_SvcAtLineStart: return OnAtLineStart(MPPTR);
    case MSG_SvcPtInRect: return OnPtInRect(MPPTR);
    case MSG_SvcRectInRect: return OnRectInRect(MPPTR);
    case MSG_SvcRectsOverlap: return OnRectsOverlap(MPPTR);

    // Parsers.
    case MSG_SvcParseInt: return OnParseInt(MPPTR);
    case MSG_SvcParseInt64: return OnParseInt64(MPPTR);
    case MSG_SvcParseDbl: return OnParseDbl(MPPTR);
    // Both ids reach OnParseAngle with the same parameter, so the handler cannot tell which of the
    // two was sent.
    case MSG_SvcParseAngle2:
    case MSG_SvcParseAngle: return OnParseAngle(MPPTR);
    case MSG_SvcParsePt2: return OnParsePt2(MPPTR);
    case MSG_SvcParsePt3: return OnParsePt3(MPPTR);
    case MSG_SvcParseDotted: return OnParseDotted(MPPTR);
    case MSG_SvcParseWord: return OnParseWord(MPPTR);
    case MSG_SvcParseStr: return OnParseStr(MPPTR);
    case MSG_SvcParseQuoted: return OnParseQuoted(MPPTR);
    case MSG_SvcParsePath: return OnParsePath(MPPTR);
    case MSG_SvcNextWord: return OnNextWord(MPPTR);
    case MSG_SvcWordIs: return OnWordIs(MPPTR);
    case MSG_SvcParseKeyword: return OnParseKeyword(MPPTR);
    case MSG_SvcParseBool: return OnParseBool(MPPTR);
    case MSG_SvcParseSide: return OnParseSide(MPPTR);
    case MSG_SvcParseCtlLoc: return OnParseCtlLoc(MPPTR);
    case MSG_SvcSkipSpace: return OnSkipSpace(MPPTR);

    // Numbers to text.
    case MSG_SvcIntToW: return OnIntToW(MPPTR);
    case MSG_SvcInt64ToW: return OnInt64ToW(MPPTR);
    case MSG_SvcUIntToW: return OnUIntToW(MPPTR);
    case MSG_SvcUInt64ToW: return OnUInt64ToW(MPPTR);
    case MSG_SvcHexDigits: return OnHexDigits(MPPTR);
    case MSG_SvcHexToW: return OnHexToW(MPPTR);
    case MSG_SvcHex64ToW: return OnHex64ToW(MPPTR);
    case MSG_SvcDblToW: return OnDblToW(MPPTR);
    case MSG_SvcDblToWP: return OnDblToWP(MPPTR);
    case MSG_SvcPt2ToW: return OnPt2ToW(MPPTR);
    case MSG_SvcPt3ToW: return OnPt3ToW(MPPTR);
    case MSG_SvcDottedToW: return OnDottedToW(MPPTR);
    // As with parsing, both angle-text ids reach one handler, which cannot tell them apart.
    case MSG_SvcAngleToW2:
    case MSG_SvcAngleToW: return OnAngleToW(MPPTR);
    case MSG_SvcPutDate: return OnPutDate(MPPTR);
    case MSG_SvcPutTime: return OnPutTime(MPPTR);
    case MSG_SvcPutDateTime: return OnPutDateTime(MPPTR);
    case MSG_SvcPut2Digits: return OnPut2Digits(MPPTR);
    case MSG_SvcDigitsCode: return OnDigitsCode(MPPTR);
    case MSG_SvcPutDigitsRev: return OnPutDigitsRev(MPPTR);

    // Dates and times.
    case MSG_SvcDateText: return OnDateText(MPPTR);
    case MSG_SvcTimeText: return OnTimeText(MPPTR);
    case MSG_SvcDateTimeText: return OnDateTimeText(MPPTR);
    case MSG_SvcTimeSplit: return OnTimeSplit(MPPTR);
    case MSG_SvcTimeJoin: return OnTimeJoin(MPPTR);
    case MSG_SvcTimeUnit: return OnTimeUnit(MPPTR);
    case MSG_SvcMonthName: return OnMonthName(MPPTR);
    case MSG_SvcDayName: return OnDayName(MPPTR);
    case MSG_SvcYearText: return OnYearText(MPPTR);
    case MSG_SvcAddYears: return OnAddYears(MPPTR);
    case MSG_SvcAddMonths: return OnAddMonths(MPPTR);
    // Days, hours, minutes and seconds have fixed lengths, so one saturating multiply-and-add
    // serves them all: each case passes its length in ticks, an hour being 3600 seconds' worth.
    // Years and months vary in length and have their own handlers.
    case MSG_SvcAddDaysN: return AddTicks(MPPTR, kSvcTicksPerDay);
    case MSG_SvcAddHours: return AddTicks(MPPTR, 3600 * kSvcTicksPerSecond);
    case MSG_SvcAddMinutes: return AddTicks(MPPTR, 60 * kSvcTicksPerSecond);
    case MSG_SvcAddSeconds: return AddTicks(MPPTR, kSvcTicksPerSecond);
    case MSG_SvcTruncDay: return OnTruncDay(MPPTR);
    case MSG_SvcAddTzBias: return OnAddTzBias(MPPTR);
    case MSG_SvcSubTzBias: return OnSubTzBias(MPPTR);

    // UTF-8 and dumps.
    case MSG_SvcStrToUtf8: return OnStrToUtf8(MPPTR);
    case MSG_SvcUtf8ArrayToStr: return OnUtf8ArrayToStr(MPPTR);
    case MSG_SvcUtf8ToStr: return OnUtf8ToStr(MPPTR);
    case MSG_SvcWToUtf8: return OnWToUtf8(MPPTR);
    case MSG_SvcUtf8ToW: return OnUtf8ToW(MPPTR);
    case MSG_SvcWildMatchA: return OnWildMatchA(MPPTR);
    case MSG_SvcHexDump: return OnHexDump(MPPTR);

    // Word lists.
    case MSG_SvcCopyList: return OnCopyList(MPPTR);
    case MSG_SvcNthStr: return OnNthStr(MPPTR);
    case MSG_SvcFindStr: return OnFindStr(MPPTR);
    case MSG_SvcListAdd: return OnListAdd(MPPTR);
    case MSG_SvcListAppendLast: return OnListAppendLast(MPPTR);
    case MSG_SvcNextStr: return OnNextStr(MPPTR);
    case MSG_SvcCountStr: return OnCountStr(MPPTR);
    case MSG_SvcListFindText: return OnListFindText(MPPTR);
    case MSG_SvcListSize: return OnListSize(MPPTR);
    case MSG_SvcEnumText: return OnEnumText(MPPTR);
    }
    return IM_RTN_IGNORED;
}
