#pragma once
// The layout-font manager (slot 36, hFontMgr2): the registry of the TrueType
// faces that text layout objects are made on. A face is asked for by its bare
// file name; the manager finds it among the open faces or has the type
// manager of the name's extension open it, and substitutes "arial.ttf" when
// it cannot. It finds font file bytes in the packs and the font folders, and
// owns the process-wide glyph cache and bidirectional-algorithm object.

#include <cstdint>

#include "basekit/core/IMObject.h"
#include "panekit/core/Export.h"

class IStr;
class IFontFace2;
class IBiDi;

enum : uint32_t {
    MSG_FontMgrGetFont = 28161,       // MSGS_FontMgrGetFont*: 1 found or opened, 0 substituted
    MSG_FontMgrMakeText = 28162,      // MSGS_FontMgrGetFont*: a new text layout object, or null
    MSG_FontMgrMakeTextById = 28163,  // face id: a new text layout object, or null
    MSG_FontMgrFillList = 28164,      // IMObject* target: 0
    MSG_FontMgrListItem = 28165,      // sent to the target of 28164 with a file name
    MSG_FontMgrAddType = 28260,       // MSGS_FontMgrAddType*: 0
    MSG_FontMgrAddFace = 28261,       // face: its new face id
    MSG_FontMgrFindFace = 28262,      // file name: the face, or null
    MSG_FontMgrFaceById = 28263,      // face id: the face, or null
    MSG_FontMgrLoadFile = 28264,      // MSGS_FontMgrLoadFile*: 1 found, 0 not
};

// The face every failed request falls back to.
constexpr char16_t kFontMgrSubstitute[] = u"arial.ttf";

// The bytes of one font file. shared 1: they belong to a pack and are never
// freed; shared 0: they were read into memory from the system object
// (MSG_SysAlloc) and whoever ends up owning them gives them back (MSG_SysFree).
struct FONTDATA {
    void* data;
    uint32_t size;
    uint8_t shared;
};

struct MSGS_FontMgrGetFont {
    const char16_t* name;
    uint32_t* faceId;                 // out, or null
};

struct MSGS_FontMgrAddType {
    IMObject* typeMgr;
    const char16_t* extension;        // with its dot
};

struct MSGS_FontMgrLoadFile {
    IStr* name;
    IStr* folder;                     // or null
    FONTDATA* out;
};

class KV_EXPORT IFontMgr2 : public IMObject {
public:
    bool FontMgrGetFont(const char16_t* name, uint32_t* faceId)
    {
        MSGS_FontMgrGetFont m{name, faceId};
        return MsgBool(Msg(MSG_FontMgrGetFont, &m));
    }
    IMObject* FontMgrMakeText(const char16_t* name, uint32_t* faceId)
    {
        MSGS_FontMgrGetFont m{name, faceId};
        return static_cast<IMObject*>(Msg(MSG_FontMgrMakeText, &m));
    }
    IMObject* FontMgrMakeTextById(uint32_t faceId)
    {
        return static_cast<IMObject*>(Msg(MSG_FontMgrMakeTextById, MsgParm(faceId)));
    }
    void FontMgrFillList(IMObject* target) { Msg(MSG_FontMgrFillList, target); }
    void FontMgrAddType(IMObject* typeMgr, const char16_t* extension)
    {
        MSGS_FontMgrAddType m{typeMgr, extension};
        Msg(MSG_FontMgrAddType, &m);
    }
    uint32_t FontMgrAddFace(IFontFace2* face) { return MsgU32(Msg(MSG_FontMgrAddFace, face)); }
    IFontFace2* FontMgrFindFace(const char16_t* name)
    {
        return static_cast<IFontFace2*>(Msg(MSG_FontMgrFindFace, const_cast<char16_t*>(name)));
    }
    IFontFace2* FontMgrFaceById(uint32_t faceId)
    {
        return static_cast<IFontFace2*>(Msg(MSG_FontMgrFaceById, MsgParm(faceId)));
    }
    bool FontMgrLoadFile(IStr* name, IStr* folder, FONTDATA* out)
    {
        MSGS_FontMgrLoadFile m{name, folder, out};
        return MsgBool(Msg(MSG_FontMgrLoadFile, &m));
    }
};

// Makes the one manager of the process: it takes slot 36, makes the glyph
// cache, registers the ".ttf" type manager and makes the bidirectional-
// algorithm object. Releasing it empties the slot and the process globals.
PANEKIT_API IFontMgr2* MakeFontMgr2();

// The process-wide bidirectional-algorithm object that every text layout
// object shares; null while there is no manager.
extern PANEKIT_API IBiDi* hBiDi;
