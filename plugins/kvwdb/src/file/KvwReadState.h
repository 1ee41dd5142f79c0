#pragma once
// The walk's state while a drawing file is read: the record area, the
// record being read, the object tree being built and what was noted.

#include <cstddef>
#include <cstdint>

#include "file/DrawingFormat.h"

class CKvwFile;
class IMObject;

struct KvwReadState {
    CKvwFile* doc = nullptr;
    const uint8_t* data = nullptr;    // the record area
    size_t size = 0;
    size_t pos = 0;                   // the record being read
    uint32_t version = 0;
    IMObject* parent = nullptr;       // where new objects go
    IMObject* last = nullptr;         // the object an open record makes the parent
    IMObject* saved[kKvwMaxDepth] = {};
    uint32_t depth = 0;
    // Open records past the deepest level kept, not yet closed: their
    // objects stay in the deepest parent. The user is told once.
    uint32_t beyond = 0;
    bool toldBeyond = false;
    // Open records inside a sub-list being skipped, whose parent was never
    // made (a rejected record, or a record that makes no object).
    uint32_t skipping = 0;
    uint32_t records = 0;
    uint32_t noted = 0;               // the header's last next-id counter
};

// An open record: the last object made becomes the parent, the current one
// saved; past the deepest level kept the parent stays. Without a last object the sub-list that
// follows is skipped to its matching close.
void OpenSubList(KvwReadState& st);
// A close record: back to the parent saved by the matching open.
void CloseSubList(KvwReadState& st);
