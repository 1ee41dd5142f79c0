#pragma once
// The services object: every operation is a message of class 0x600. The
// handlers live in files by theme: CServicesText.cpp (strings and word
// lists), CServicesPaths.cpp (paths and path macros), CServicesFiles.cpp
// (whole files, text files, deleting a tree), CServicesParse.cpp (cursor
// parsers), CServicesNumbers.cpp (numbers to text), CServicesDates.cpp
// (calendar and time texts) and CServicesUtf8.cpp (UTF-8 and dumps).

#include <string>

#include "basekit/core/MsgVocab.h"
#include "basekit/services/Services.h"
#include "hostkit/FileSafe.h"
#include "strings/CStr.h"

// A string the services filled is shrunk when it keeps more than this many
// spare units.
constexpr uint32_t kSvcMaxSlack = 256;

inline void CompactResult(IStr* s)
{
    CStr* str = AsCStr(s);
    if (str->Capacity() > str->Length() + 1 + kSvcMaxSlack)
        s->StrCompact();
}

class CServices : public IMObject {
public:
    CServices() = default;

    void* Msg(uint32_t id, void* parm) override;

    // Path expansion without the caller's 260-unit limit, for the services'
    // own file work; the message copies the answer into the caller's buffer.
    std::u16string ExpandPath(const char16_t* spec);
    bool ParseExpandedPath(const char16_t** cursor, const char16_t** after, std::u16string* path, char16_t* stop);

private:
    // Strings and comparisons.
    void* OnWLen(MSGP);
    void* OnALen(MSGP);
    void* OnWCopy(MSGP);
    void* OnACopy(MSGP);
    void* OnWCopyN(MSGP);
    void* OnCopyUntil(MSGP);
    void* OnWCat(MSGP);
    void* OnWildMatch(MSGP);
    void* OnFindText(MSGP);
    void* OnHasWild(MSGP);
    void* OnContains(MSGP);
    void* OnSubStr(MSGP);
    void* OnCountLines(MSGP);
    void* OnGetLine(MSGP);
    void* OnAToW(MSGP);
    void* OnWToA(MSGP);
    void* OnWCmpI(MSGP);
    void* OnWCmp(MSGP);
    void* OnWCmpN(MSGP);
    void* OnACmpI(MSGP);
    void* OnACmp(MSGP);
    void* OnACmpNI(MSGP);
    void* OnWildMatchBytes(MSGP);
    void* OnReplace(MSGP);
    void* OnAtLineStart(MSGP);
    void* OnPtInRect(MSGP);
    void* OnRectInRect(MSGP);
    void* OnRectsOverlap(MSGP);

    // Word lists.
    void* OnCopyList(MSGP);
    void* OnNthStr(MSGP);
    void* OnFindStr(MSGP);
    void* OnListAdd(MSGP);
    void* OnListAppendLast(MSGP);
    void* OnNextStr(MSGP);
    void* OnCountStr(MSGP);
    void* OnListFindText(MSGP);
    void* OnListSize(MSGP);
    void* OnEnumText(MSGP);

    // Parsers.
    void* OnParseInt(MSGP);
    void* OnParseInt64(MSGP);
    void* OnParseDbl(MSGP);
    void* OnParseAngle(MSGP);
    void* OnParsePt2(MSGP);
    void* OnParsePt3(MSGP);
    void* OnParseDotted(MSGP);
    void* OnParseWord(MSGP);
    void* OnParseStr(MSGP);
    void* OnParseQuoted(MSGP);
    void* OnParsePath(MSGP);
    void* OnNextWord(MSGP);
    void* OnWordIs(MSGP);
    void* OnParseKeyword(MSGP);
    void* OnParseBool(MSGP);
    void* OnParseSide(MSGP);
    void* OnParseCtlLoc(MSGP);
    void* OnSkipSpace(MSGP);

    // Numbers to text.
    void* OnIntToW(MSGP);
    void* OnInt64ToW(MSGP);
    void* OnUIntToW(MSGP);
    void* OnUInt64ToW(MSGP);
    void* OnHexDigits(MSGP);
    void* OnHexToW(MSGP);
    void* OnHex64ToW(MSGP);
    void* OnDblToW(MSGP);
    void* OnDblToWP(MSGP);
    void* OnPt2ToW(MSGP);
    void* OnPt3ToW(MSGP);
    void* OnDottedToW(MSGP);
    void* OnAngleToW(MSGP);
    void* OnPut2Digits(MSGP);
    void* OnDigitsCode(MSGP);
    void* OnPutDigitsRev(MSGP);
    void* OnPutDate(MSGP);
    void* OnPutTime(MSGP);
    void* OnPutDateTime(MSGP);

    // Dates and times.
    void* OnDateText(MSGP);
    void* OnTimeText(MSGP);
    void* OnDateTimeText(MSGP);
    void* OnTimeSplit(MSGP);
    void* OnTimeJoin(MSGP);
    void* OnTimeUnit(MSGP);
    void* OnMonthName(MSGP);
    void* OnDayName(MSGP);
    void* OnYearText(MSGP);
    void* OnAddYears(MSGP);
    void* OnAddMonths(MSGP);
    void* AddTicks(MSGP, int64_t unit);
    void* OnTruncDay(MSGP);
    void* OnAddTzBias(MSGP);
    void* OnSubTzBias(MSGP);

    // UTF-8 and dumps.
    void* OnStrToUtf8(MSGP);
    void* OnUtf8ArrayToStr(MSGP);
    void* OnUtf8ToStr(MSGP);
    void* OnWToUtf8(MSGP);
    void* OnUtf8ToW(MSGP);
    void* OnWildMatchA(MSGP);
    void* OnHexDump(MSGP);

    // Paths and path macros.
    void* OnExpandPath(MSGP);
    void* OnExpandPathStr(MSGP);
    void* OnFileExt(MSGP);
    void* OnFileName(MSGP);
    void* OnCutFileName(MSGP);
    void* OnAppFilePath(MSGP);
    void* OnNormPath(MSGP);
    void* OnPgmFilePath(MSGP);
    void* OnSetExt(MSGP);
    void* OnMatchList(MSGP);
    void* OnIsInFolder(MSGP);
    void* OnShortenPath(MSGP);
    void* OnSetBaseFolderA(MSGP);
    void* OnSetBaseFolderW(MSGP);

    // Files and folders.
    void* OnReadFile(MSGP);
    void* OnWriteFile(MSGP);
    void* OnCopyFile(MSGP);
    void* OnBytesToStr(MSGP);
    void* OnReadText(MSGP);
    void* OnWriteText(MSGP);
    void* OnWriteOwnText(MSGP);
    void* OnFileKind(MSGP);
    void* OnDeleteTree(MSGP);
    void* OnDeleteTreeItem(MSGP);

    // Up to max values, each further one after a ","; answers how many.
    uint32_t ParseCoords(const char16_t** cursor, double* v, uint32_t max, char16_t* end);
    // The next word into the last-word buffer; the parse cursor follows.
    bool ReadWord(const char16_t** cursor, char16_t* end);
    // The next word looked up in a word list: its position from 1, or 0
    // with the cursor left where it was.
    uint32_t ReadKeyword(const char16_t** cursor, const char16_t* list, char16_t* end);

    std::u16string NamedPath(const char16_t* name);
    std::u16string DocFolder();
    bool ReadWholeFile(const char16_t* path, void** data, uint32_t* size);
    bool WriteWholeFile(const char16_t* path, const void* data, uint32_t size,
                        hk::FileAccess access = hk::FileAccess::kUsual);
    bool InDeleteRoot(const std::string& path);

    // Where the word parsers stopped, and the last word they read.
    const char16_t* m_parseCursor = nullptr;
    char16_t m_lastWord[kSvcMaxWord] = {};
    // Replaces the "@" prefix of path specs; empty means the logical
    // program folder.
    std::u16string m_baseFolder;
    // The resolved folder MSG_SvcDeleteTree is emptying, while it walks.
    std::string m_deleteRoot;
};
