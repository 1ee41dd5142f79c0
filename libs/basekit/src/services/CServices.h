#pragma once
// The services object: every operation is a message of class 0x600. The
// handlers live in three files by theme: CServicesText.cpp (strings and word
// lists), CServicesPaths.cpp (paths and path macros) and CServicesFiles.cpp
// (whole files, text files, deleting a tree).

#include <string>

#include "basekit/core/MsgVocab.h"
#include "basekit/services/Services.h"

class CServices : public IMObject {
public:
    CServices() = default;

    void* Msg(uint32_t id, void* parm) override;

    // Path expansion without the caller's 260-unit limit, for the services'
    // own file work; the message copies the answer into the caller's buffer.
    std::u16string ExpandPath(const char16_t* spec);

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

    // Paths and path macros.
    void* OnExpandPath(MSGP);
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
    void* OnFileKind(MSGP);
    void* OnDeleteTree(MSGP);
    void* OnDeleteTreeItem(MSGP);

    std::u16string NamedPath(const char16_t* name);
    std::u16string DocFolder();
    bool ReadWholeFile(const char16_t* path, void** data, uint32_t* size);
    bool WriteWholeFile(const char16_t* path, const void* data, uint32_t size);
    bool InDeleteRoot(const std::string& path);

    // Replaces the "@" prefix of path specs; empty means the logical
    // program folder.
    std::u16string m_baseFolder;
    // The resolved folder MSG_SvcDeleteTree is emptying, while it walks.
    std::string m_deleteRoot;
};
