#pragma once
// The binary reader: typed values from a byte buffer in either byte order,
// for code that parses binary formats. It is a plain interface with virtual
// operations, not a message-based object, and has one owner who releases it.
//
// Every reader knows the end of its data. A read, skip or repositioning that
// would leave the data fails: it answers 0, leaves the read pointer where it
// was and sets the failed flag, which stays set until the reader is released.
// A parser reads a run of fields and checks Failed() once at the end.

#include <cstddef>
#include <cstdint>

#include "basekit/core/IMObject.h"

class KV_EXPORT IBDScan {
public:
    virtual ~IBDScan() {}
    virtual void Release() = 0;

    virtual const uint8_t* GetPos() = 0;
    // Moves the read pointer; a pointer outside [start, end] fails.
    virtual void SetPos(const uint8_t* pos) = 0;
    // Moves the read pointer by n bytes (backwards when negative).
    virtual void Skip(int32_t n) = 0;

    virtual int8_t GetInt8() = 0;
    virtual uint8_t GetUInt8() = 0;
    virtual int16_t GetInt16() = 0;
    virtual uint16_t GetUInt16() = 0;
    virtual int32_t GetInt32() = 0;
    virtual uint32_t GetUInt32() = 0;
    virtual int64_t GetInt64() = 0;
    virtual uint64_t GetUInt64() = 0;
    virtual float GetFloat() = 0;
    virtual double GetDouble() = 0;
    virtual int16_t GetInt16BE() = 0;
    virtual uint16_t GetUInt16BE() = 0;
    virtual int32_t GetInt32BE() = 0;
    virtual uint32_t GetUInt32BE() = 0;
    virtual int64_t GetInt64BE() = 0;
    virtual uint64_t GetUInt64BE() = 0;
    virtual float GetFloatBE() = 0;
    virtual double GetDoubleBE() = 0;

    // True once any read, skip or repositioning went outside the data.
    virtual bool Failed() = 0;
    // Bytes from the read pointer to the end of the data.
    virtual size_t Remaining() = 0;
};

// A reader over length bytes at data; null when memory runs out. The reader
// does not own the bytes, which must stay unchanged while it is used.
BASEKIT_API IBDScan* MakeBDScan(const void* data, size_t length);
// A reader over an array's bytes (element size × count, from MSG_ArrayData);
// the array must stay alive and unchanged while the reader is used: no
// reference is taken. Null for a null array.
BASEKIT_API IBDScan* MakeBDScan(IArray* array);

// An object that answers every message with 0, for places where an object is
// required but nothing should happen. A new reference.
BASEKIT_API IMObject* MakeBitBucket();
