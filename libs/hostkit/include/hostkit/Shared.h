#pragma once
// Platform state the process has once (the keyboard, the quit request) lives
// in functions marked HK_SHARED. They keep default visibility, so the shared
// library that links the piece exports them and every deliverable, and any
// program linked after that library, binds to that one copy.

#define HK_SHARED __attribute__((visibility("default")))
