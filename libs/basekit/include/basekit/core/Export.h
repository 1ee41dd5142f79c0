#pragma once
// Symbol visibility. Everything is hidden unless marked: the factories, the
// exported functions and the base classes other deliverables derive from.

#define KV_EXPORT __attribute__((visibility("default")))
#define KV_HIDDEN __attribute__((visibility("hidden")))

#define BASEKIT_API KV_EXPORT
