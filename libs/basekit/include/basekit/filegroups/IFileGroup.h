#pragma once
// A file group: the text files found under one or more folders by wildcard,
// each kept in memory with its text (line ends LF), filtered by texts that a
// file must contain. Files can be marked by a search text, walked by mark,
// edited in memory and written back.
//
// The entry, mark and find messages answer null or 0 until the group is built.

#include <cstdint>

#include "basekit/core/IMObject.h"

class IStr;

// File-group messages (class 0x3B00). The group also answers
// MSG_SysFileFound, the callback of its build's folder walk.
enum : uint32_t {
    MSGC_FGRP = 0x3B00,
    MSG_FGrpIs = 0x3B00,            // -: 1
    MSG_FGrpAddSpec = 0x3B02,       // const char16_t* folder and pattern: 0
    MSG_FGrpAddText = 0x3B03,       // const char16_t* required text: 0
    MSG_FGrpBuild = 0x3B04,         // -: number of entries
    MSG_FGrpCount = 0x3B05,         // -: number of entries
    MSG_FGrpEntry = 0x3B06,         // index: FGRPENTRY* or null
    MSG_FGrpTotalLen = 0x3B07,      // -: sum of the text lengths
    MSG_FGrpFind = 0x3B08,          // IStr* path: FGRPENTRY* or null
    MSG_FGrpClearMarkA = 0x3B0A,    // -: 0
    MSG_FGrpMarkA = 0x3B0B,         // const char16_t* text: entries with mark A
    MSG_FGrpNextMarkA = 0x3B0C,     // int32_t* cursor: FGRPENTRY* or null
    MSG_FGrpClearMarkB = 0x3B14,    // -: 0
    MSG_FGrpMarkB = 0x3B15,         // const char16_t* text: entries with mark B
    MSG_FGrpNextMarkB = 0x3B16,     // int32_t* cursor: FGRPENTRY* or null
    MSG_FGrpMarkChanged = 0x3B1E,   // FGRPENTRY*: 0
    MSG_FGrpSaveChanged = 0x3B1F,   // -: entries that could not be written (0: all saved)
};

// The most specs and required texts a group holds; further ones are refused.
constexpr uint32_t kFGrpMaxSpecs = 64;
constexpr uint32_t kFGrpMaxTexts = 64;

// One file of a group. The group owns the strings.
struct FGRPENTRY {
    IStr* path;         // the file's full path
    IStr* text;         // the file's text, line ends LF
    uint8_t markA;      // set when the entry is made
    uint8_t markB;      // set when the entry is made
    uint8_t changed;    // asks MSG_FGrpSaveChanged to write the file
    int32_t index;      // the entry's own index in the group
};

class KV_EXPORT IFileGroup : public IMObject {
public:
    bool FGrpIs() { return MsgBool(Msg(MSG_FGrpIs, nullptr)); }
    void FGrpAddSpec(const char16_t* spec) { Msg(MSG_FGrpAddSpec, const_cast<char16_t*>(spec)); }
    void FGrpAddText(const char16_t* text) { Msg(MSG_FGrpAddText, const_cast<char16_t*>(text)); }
    uint32_t FGrpBuild() { return MsgU32(Msg(MSG_FGrpBuild, nullptr)); }
    uint32_t FGrpCount() { return MsgU32(Msg(MSG_FGrpCount, nullptr)); }
    FGRPENTRY* FGrpEntry(uint32_t index) { return static_cast<FGRPENTRY*>(Msg(MSG_FGrpEntry, MsgParm(index))); }
    uint32_t FGrpTotalLen() { return MsgU32(Msg(MSG_FGrpTotalLen, nullptr)); }
    FGRPENTRY* FGrpFind(IStr* path) { return static_cast<FGRPENTRY*>(Msg(MSG_FGrpFind, path)); }
    void FGrpClearMarkA() { Msg(MSG_FGrpClearMarkA, nullptr); }
    uint32_t FGrpMarkA(const char16_t* text) { return MsgU32(Msg(MSG_FGrpMarkA, const_cast<char16_t*>(text))); }
    FGRPENTRY* FGrpNextMarkA(int32_t* cursor) { return static_cast<FGRPENTRY*>(Msg(MSG_FGrpNextMarkA, cursor)); }
    void FGrpClearMarkB() { Msg(MSG_FGrpClearMarkB, nullptr); }
    uint32_t FGrpMarkB(const char16_t* text) { return MsgU32(Msg(MSG_FGrpMarkB, const_cast<char16_t*>(text))); }
    FGRPENTRY* FGrpNextMarkB(int32_t* cursor) { return static_cast<FGRPENTRY*>(Msg(MSG_FGrpNextMarkB, cursor)); }
    void FGrpMarkChanged(FGRPENTRY* entry) { Msg(MSG_FGrpMarkChanged, entry); }
    uint32_t FGrpSaveChanged() { return MsgU32(Msg(MSG_FGrpSaveChanged, nullptr)); }
};

// A new, empty file group; null when memory runs out.
BASEKIT_API IFileGroup* MakeFileGroup();
