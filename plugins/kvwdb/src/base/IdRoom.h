#pragma once
// Whether a drawing can still number new objects. Every object is numbered
// when it is added, and once the drawing has given out every id its index
// can hold, an object added anyway would be saved with id 0: whatever adds
// objects (a new object, a copy, a copy brought from another drawing) asks
// first, and makes nothing when there is no room.

#include <cstdint>

class IMObject;

// True when the drawing can number count more objects, or while it is
// being read (the reader numbers what it reads itself). Otherwise false,
// and the user is told, once for as long as that alert stays open.
bool KvwRoomForIds(IMObject* doc, uint64_t count);

// The object and every object of its sub-lists, however deep: the ids a
// copy of it takes.
uint64_t KvwTreeCount(IMObject* obj);
