#pragma once
// The metadata manager (slot 32, hMetadata): the system's reflection
// service. Any object describes its data as a list of typed fields by
// answering MSG_MDMEnumObjData, sending one MSG_MDMDataItem per field to the
// manager; the manager turns that description into a field list, finds a
// field by key to read or write it, converts fields to and from key=value
// text lines and sends each field as text to a receiver. The objects own
// their data: the manager only walks their descriptions.

#include <cstdint>

#include "basekit/core/GPTable.h"
#include "basekit/core/IMObject.h"
#include "basekit/geometry/GeomTypes.h"
#include "basekit/protocol/EntMsgs.h"

class IArray;
class IStr;

// Field types: what the data address of a field points at.
enum MDMTYPE : uint32_t {
    MDT_MARK1 = 1,          // markers with no value: passed on with an empty text
    MDT_ID = 2,             // u32 object id
    MDT_TEXT = 3,           // wide text in place (capacity: see below)
    MDT_MARK4 = 4,
    MDT_MARK5 = 5,
    MDT_MARK6 = 6,
    MDT_BOOL = 10,          // u8
    MDT_INT8 = 11,
    MDT_UINT8 = 12,
    MDT_INT16 = 13,
    MDT_UINT16 = 14,
    MDT_INT32 = 15,
    MDT_UINT32 = 16,
    MDT_INT64 = 17,
    MDT_UINT64 = 18,
    MDT_ENUM = 19,          // i32 value; a names list and a values table
    MDT_IPV4 = 20,          // u32 dotted address
    MDT_HEX = 21,           // u32 shown in hexadecimal
    MDT_TIME = 22,          // 64-bit time
    MDT_FLAG = 23,          // the bits of a mask within a u32 word
    MDT_FLOAT = 30,
    MDT_DOUBLE = 31,
    MDT_ANGLE = 32,         // radians, shown in degrees
    MDT_ANGLE2 = 33,
    MDT_LENGTH = 34,
    MDT_PT2 = 40,           // GPOINT2D
    MDT_PT3 = 41,           // GPOINT3D
    MDT_SIZE2 = 42,
    MDT_SIZE3 = 43,
    MDT_STR = 50,           // IStr* whose text is the value (a write copies the text)
    MDT_STR2 = 51,
    MDT_MATRIX = 52,        // TMATD, 16 doubles
    MDT_VEC4 = 53,          // four doubles
    MDT_STROBJ = 54,        // IMObject* of any kind (an IImage, an IStr...): a write releases the old one and keeps the new; no text form
    MDT_TEXT2 = 55,         // wide text in place, written as text
    MDT_COLOR = 60,         // u32 colour value
    MDT_LAYER = 61,         // u32 table references
    MDT_LSTYLE = 62,
    MDT_FSTYLE = 63,
    MDT_LWEIGHT = 64,
    MDT_FLOAT2 = 65,
    MDT_REF66 = 66,
    MDT_MATERIAL = 67,
    MDT_LINEATR = 200,      // MDMLINEATR
    MDT_FILLATR = 201,      // MDMFILLATR
    MDT_TEXTSTYLE = 202,    // MDMTEXTSTYLE
    MDT_DIMSTYLE = 203,     // MDMDIMSTYLE
    MDT_ARROW = 204,        // MDMARROW
    MDT_PTS2 = 205,         // IArray* of GPOINT2D; a write replaces it
    MDT_PTS3 = 206,         // IArray* of GPOINT3D
    MDT_VIEW = 207,         // MDMVIEW
    MDT_IRECT = 208,        // four i32: left, top, right, bottom
    MDT_OBJ = 209,          // IMObject*; a write replaces it
};

// Inline text fields (types 3 and 55) hold wide text in the object's own
// buffer. The object states that buffer's capacity in units, terminator
// included, in the table word of the field (MdmTextCapacity); every copy
// into the field is cut to it, and a field that states none is never
// written.
inline const void* MdmTextCapacity(uint32_t units)
{
    return reinterpret_cast<const void*>(static_cast<uintptr_t>(units));
}

// Field flags.
enum : uint32_t {
    MDF_READONLY = 0x1,     // shown, never written by an editor
    MDF_HIDDEN = 0x2,       // collected only when hidden fields are asked for
    MDF_DELATR = 0x4,       // an attribute's heading row: offers its deletion; the attribute is in texts
    MDF_STRUCT = 0x10,      // added to sub-fields of an expanded structured value
};

// What the manager does with each reported field.
enum : uint32_t {
    MDMODE_COLLECT = 0x1A01,
    MDMODE_MATCH = 0x1A16,
    MDMODE_TEXT = 0x1A17,
};

// Structured values.
struct MDMLINEATR {         // 200
    uint32_t lweight;       // 64
    uint32_t lcolor;        // 60
    uint32_t lstyle;        // 62
    uint32_t layer;         // 61
};

struct MDMFILLATR {         // 201
    uint32_t fstyle;        // 63
    uint32_t fcolor;        // 60
    uint32_t material;      // 67
};

struct MDMTEXTSTYLE {       // 202
    double height;          // 34
    double stretch;         // 31
    double lineSpacing;     // 31
    double bearing;         // 32
    uint32_t flags;         // 21
    uint16_t styleId;       // 14
    int32_t justification;  // 19
};

struct MDMARROW {           // 204
    float length;           // 30
    float height;           // 30
    uint8_t style;          // 12
    uint8_t thick;          // 12
};

struct MDMDIMSTYLE {        // 203
    uint16_t styleId;       // 14
    uint16_t dimFlags;      // 14
    float ldrExt;           // 30
    float ldrOfst;
    float tolPlus;
    float tolMinus;
    float spacing;
    float valScale;
    MDMARROW arrow;         // 204
    uint8_t decPlaces;      // 12
    uint8_t lnThick;        // 12
    float txHeight;         // 30
    uint16_t fontId;        // 14
    uint8_t txLnThick;      // 12
    uint8_t vPos;           // 12
    uint8_t hPos;           // 12
    uint8_t spare;          // no key: kept and copied with the style, never reported
    uint8_t tolFmt;         // 12
    IStr* fmtText;          // 50
};

struct MDMVIEW {            // 207
    GPOINT3D center;        // 41
    GPOINT3D size;          // 43
    GPOINT3D fwd;           // 41
    GPOINT3D up;            // 41
    double fieldOfView;     // 33
    double fwdOffset;       // 34
    uint8_t perspective;    // 10
    uint8_t render;
    uint8_t wireframe;
    uint8_t viewValid;
};

struct MDMIRECT {           // 208
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

// One request of the manager. dest is the result array (collect), the match
// area (match) or the text receiver (text).
struct MDPARM {
    void* dest;
    uint8_t expand;         // expand structured values
    int32_t depth;          // current expansion depth
    uint32_t structFlag;    // set while the sub-fields of a value are reported
    IMObject* object;       // the object described; in text mode the receiver
    uint32_t mode;          // MDMODE_...
};

// One reported field (MSG_MDMDataItem).
struct MSGS_MDMDataItem {
    MDPARM* parm;
    const char16_t* key;
    void* data;
    uint32_t type;
    const char16_t* texts;  // enumerations: a NUL-separated names list
    const void* table;      // enumerations: i32 values ending negative; flags: the mask; texts: the capacity
    const char16_t* display;   // or null
    uint32_t flags;
};

// One element of the array that MSG_MDMObjGetFields answers.
struct MDMFIELD {
    const char16_t* key;
    void* data;
    uint32_t type;
    const char16_t* texts;
    const void* table;
    int32_t depth;
    const char16_t* display;
    uint32_t flags;
};

// The match area of a key lookup.
struct MDMMATCH {
    void* data;
    uint32_t type;
    const char16_t* texts;
    const void* table;
    const char16_t* key;    // the key sought
};

// Manager messages (class 0x1A00).
enum : uint32_t {
    MSG_MDMObjGetFields = 0x1A01,     // MSGS_MDMObjGetFields*: new IArray of MDMFIELD
    MSG_MDMSkipAtrs = 0x1A02,         // to described objects: non-zero skips their attributes
    MSG_MDMObjFromText = 0x1A03,      // MSGS_MDMObjText*: 1 when every field was read
    MSG_MDMObjToText = 0x1A04,        // MSGS_MDMObjText*: 1
    MSG_MDMEnumObjData = 0x1A05,      // to described objects: MSGS_MDMEnumObjData*
    MSG_MDMEnumObjDataAlt = 0x1A06,   // to described objects: non-zero when handled
    MSG_MDMDataItem = 0x1A07,         // MSGS_MDMDataItem*
    MSG_MDMObjSetText = 0x1A0A,       // MSGS_MDMObjSetText*: 0
    MSG_MDMObjSendText = 0x1A0B,      // MSGS_MDMObjSendText*: 0
    MSG_MDMObjGetData = 0x1A0C,       // MSGS_MDMObjData*: 1 or 0
    MSG_MDMObjSetData = 0x1A0D,       // MSGS_MDMObjData*: 1 or 0
    MSG_MDMObjGetEnumText = 0x1A0E,   // MSGS_MDMObjEnumText*: text or 0
    MSG_MDMObjSetEnumText = 0x1A0F,   // MSGS_MDMObjSetText*: 1 or 0
    MSG_MDMFieldText = 0x1A10,        // to the text receiver: MSGS_MDMFieldText*
    MSG_MDMAddField = 0x1A14,         // MSGS_MDMDataItem*
    MSG_MDMExpandField = 0x1A15,      // MSGS_MDMDataItem*
    MSG_MDMMatchField = 0x1A16,       // MSGS_MDMDataItem*: 1 or 0
    MSG_MDMFieldToText = 0x1A17,      // MSGS_MDMDataItem*
};

// After a field of a drawing entity was written, the manager tells the
// entity with MSG_EntDataChanged (basekit/protocol/EntMsgs.h).

struct MSGS_MDMObjGetFields {
    IMObject* object;
    uint8_t expand;
    uint8_t altFirst;       // ask MSG_MDMEnumObjDataAlt first
    uint8_t skipOwn;        // only the attribute children's fields
    uint8_t hidden;         // include hidden fields
};

struct MSGS_MDMObjText {
    IMObject* object;
    IStr* text;
};

struct MSGS_MDMObjSetText {
    IMObject* object;
    const char16_t* key;
    const char16_t* text;
};
using MSGS_MDMObjSetEnumText = MSGS_MDMObjSetText;

struct MSGS_MDMObjSendText {
    IMObject* object;
    IMObject* receiver;
};

struct MSGS_MDMObjData {
    IMObject* object;
    const char16_t* key;
    void* value;            // in: the value to write; out: where the value goes
    uint32_t type;
};

struct MSGS_MDMObjEnumText {
    IMObject* object;
    const char16_t* key;
};

struct MSGS_MDMEnumObjData {
    MDPARM* parm;
    IMObject* metadata;     // the manager: send it MSG_MDMDataItem per field
};

struct MSGS_MDMFieldText {
    const char16_t* key;
    const char16_t* text;   // or null for the markers
    uint32_t type;
};

class KV_EXPORT IMetadata : public IMObject {
public:
    IArray* MDMObjGetFields(IMObject* object, bool expand, bool altFirst, bool skipOwn, bool hidden)
    {
        MSGS_MDMObjGetFields m{object, B(expand), B(altFirst), B(skipOwn), B(hidden)};
        return static_cast<IArray*>(Msg(MSG_MDMObjGetFields, &m));
    }
    bool MDMObjFromText(IMObject* object, IStr* text)
    {
        MSGS_MDMObjText m{object, text};
        return MsgBool(Msg(MSG_MDMObjFromText, &m));
    }
    bool MDMObjToText(IMObject* object, IStr* out)
    {
        MSGS_MDMObjText m{object, out};
        return MsgBool(Msg(MSG_MDMObjToText, &m));
    }
    void MDMObjSetText(IMObject* object, const char16_t* key, const char16_t* text)
    {
        MSGS_MDMObjSetText m{object, key, text};
        Msg(MSG_MDMObjSetText, &m);
    }
    void MDMObjSendText(IMObject* object, IMObject* receiver)
    {
        MSGS_MDMObjSendText m{object, receiver};
        Msg(MSG_MDMObjSendText, &m);
    }
    bool MDMObjGetData(IMObject* object, const char16_t* key, void* out, uint32_t type)
    {
        MSGS_MDMObjData m{object, key, out, type};
        return MsgBool(Msg(MSG_MDMObjGetData, &m));
    }
    bool MDMObjSetData(IMObject* object, const char16_t* key, const void* value, uint32_t type)
    {
        MSGS_MDMObjData m{object, key, const_cast<void*>(value), type};
        return MsgBool(Msg(MSG_MDMObjSetData, &m));
    }
    const char16_t* MDMObjGetEnumText(IMObject* object, const char16_t* key)
    {
        MSGS_MDMObjEnumText m{object, key};
        return static_cast<const char16_t*>(Msg(MSG_MDMObjGetEnumText, &m));
    }
    bool MDMObjSetEnumText(IMObject* object, const char16_t* key, const char16_t* text)
    {
        MSGS_MDMObjSetEnumText m{object, key, text};
        return MsgBool(Msg(MSG_MDMObjSetEnumText, &m));
    }

private:
    static uint8_t B(bool b) { return b ? 1 : 0; }
};

// Writes a value by key through the manager in slot 32; false when there is
// no manager, no field with the key, or the field's type differs.
inline bool MDMObjSetData(IMObject* object, const char16_t* key, const void* value, uint32_t type)
{
    auto* mdm = GPObj<IMetadata>(hMetadata);
    return mdm && mdm->MDMObjSetData(object, key, value, type);
}

// Makes the manager and stores it in slot 32; releasing it clears the slot.
BASEKIT_API IMetadata* MakeMetadata();
