#pragma once
// The typed envelope: one payload object (a string, an image or an array)
// with an error text, a detail text, a result code and a few words for the
// caller. Asynchronous results travel in it: a worker fills one and hands it
// over through a queue, the requester reads it.
//
// Setters of the payload, the error string and the two objects take over the
// reference they are given; getters answer borrowed pointers.

#include <cstdint>

#include "basekit/core/IMObject.h"

class IStr;
class IImage;

// Typed-data messages (class 0x2B00).
enum : uint32_t {
    MSGC_DATA = 0x2B00,
    MSG_DataIsData = 0x2B00,
    MSG_DataCopy = 0x2B01,
    MSG_DataGetKind = 0x2B02,
    MSG_DataSetStr = 0x2B0A,
    MSG_DataSetArray = 0x2B0B,
    MSG_DataSetImage = 0x2B0C,
    MSG_DataGetStr = 0x2B1E,
    MSG_DataGetArray = 0x2B1F,
    MSG_DataGetImage = 0x2B20,
    MSG_DataTakeStr = 0x2B28,
    MSG_DataTakeArray = 0x2B29,
    MSG_DataTakeImage = 0x2B2A,
    MSG_DataSetError = 0x2B64,
    MSG_DataSetErrorStr = 0x2B65,
    MSG_DataGetError = 0x2B66,
    MSG_DataSetDetail = 0x2B6E,
    MSG_DataGetDetail = 0x2B6F,
    MSG_DataSetCode = 0x2B70,
    MSG_DataGetCode = 0x2B71,
    MSG_DataSetValue = 0x2B72,
    MSG_DataGetValue = 0x2B73,
    MSG_DataSetParm = 0x2B74,
    MSG_DataGetParm = 0x2B75,
    MSG_DataSetTag = 0x2B76,
    MSG_DataGetTag = 0x2B77,
    MSG_DataSetObj = 0x2B78,
    MSG_DataGetObj = 0x2B79,
    MSG_DataSetObj2 = 0x2B7A,
    MSG_DataGetObj2 = 0x2B7B,
    MSG_DataSetValue2 = 0x2B7C,
    MSG_DataGetValue2 = 0x2B7D,
    MSG_DataClear = 0x2BC8,
};

class KV_EXPORT IData : public IMObject {
public:
    bool DataIsData() { return MsgBool(Msg(MSG_DataIsData, nullptr)); }
    IData* DataCopy() { return static_cast<IData*>(Msg(MSG_DataCopy, nullptr)); }
    DATATYPE DataGetKind() { return static_cast<DATATYPE>(MsgU32(Msg(MSG_DataGetKind, nullptr))); }

    // The payload.
    void DataSetStr(IStr* s) { Msg(MSG_DataSetStr, s); }
    void DataSetArray(IArray* a) { Msg(MSG_DataSetArray, a); }
    void DataSetImage(IImage* i) { Msg(MSG_DataSetImage, i); }
    IStr* DataGetStr() { return static_cast<IStr*>(Msg(MSG_DataGetStr, nullptr)); }
    IArray* DataGetArray() { return static_cast<IArray*>(Msg(MSG_DataGetArray, nullptr)); }
    IImage* DataGetImage() { return static_cast<IImage*>(Msg(MSG_DataGetImage, nullptr)); }
    IStr* DataTakeStr() { return static_cast<IStr*>(Msg(MSG_DataTakeStr, nullptr)); }
    IArray* DataTakeArray() { return static_cast<IArray*>(Msg(MSG_DataTakeArray, nullptr)); }
    IImage* DataTakeImage() { return static_cast<IImage*>(Msg(MSG_DataTakeImage, nullptr)); }

    // Error and detail texts.
    void DataSetError(const char16_t* text) { Msg(MSG_DataSetError, const_cast<char16_t*>(text)); }
    void DataSetErrorStr(IStr* s) { Msg(MSG_DataSetErrorStr, s); }
    IStr* DataGetError() { return static_cast<IStr*>(Msg(MSG_DataGetError, nullptr)); }
    void DataSetDetail(IStr* s) { Msg(MSG_DataSetDetail, s); }
    IStr* DataGetDetail() { return static_cast<IStr*>(Msg(MSG_DataGetDetail, nullptr)); }

    // Words for the requester. The parameter is pointer-sized: network
    // requests carry the address of their request record in it.
    int32_t DataSetCode(int32_t v) { return MsgI32(Msg(MSG_DataSetCode, MsgResult(v))); }
    int32_t DataGetCode() { return MsgI32(Msg(MSG_DataGetCode, nullptr)); }
    uint32_t DataSetValue(uint32_t v) { return MsgU32(Msg(MSG_DataSetValue, MsgParm(v))); }
    uint32_t DataGetValue() { return MsgU32(Msg(MSG_DataGetValue, nullptr)); }
    uint32_t DataSetValue2(uint32_t v) { return MsgU32(Msg(MSG_DataSetValue2, MsgParm(v))); }
    uint32_t DataGetValue2() { return MsgU32(Msg(MSG_DataGetValue2, nullptr)); }
    void* DataSetParm(void* v) { return Msg(MSG_DataSetParm, v); }
    void* DataGetParm() { return Msg(MSG_DataGetParm, nullptr); }
    uint32_t DataSetTag(uint32_t v) { return MsgU32(Msg(MSG_DataSetTag, MsgParm(v))); }
    uint32_t DataGetTag() { return MsgU32(Msg(MSG_DataGetTag, nullptr)); }

    // Two objects released with the data.
    void DataSetObj(IMObject* o) { Msg(MSG_DataSetObj, o); }
    IMObject* DataGetObj() { return static_cast<IMObject*>(Msg(MSG_DataGetObj, nullptr)); }
    void DataSetObj2(IMObject* o) { Msg(MSG_DataSetObj2, o); }
    IMObject* DataGetObj2() { return static_cast<IMObject*>(Msg(MSG_DataGetObj2, nullptr)); }

    void DataClear() { Msg(MSG_DataClear, nullptr); }
};

// Factories: each answers a new data object with one reference, or null.
BASEKIT_API IData* MakeData();
BASEKIT_API IData* MakeStrData(IStr* s);                 // takes over s
BASEKIT_API IData* MakeStrData(const char16_t* text);    // a new string with the text
BASEKIT_API IData* MakeAryData(IArray* a);               // takes over a
BASEKIT_API IData* MakeAryData(const uint8_t* bytes, uint32_t length);   // a copy
BASEKIT_API IData* MakeImgData(IImage* image);           // takes over image
// Kind 0 with an error and a detail string made from the texts that are not
// null, and the code.
BASEKIT_API IData* MakeErrData(const char16_t* error, const char16_t* detail, int32_t code);
