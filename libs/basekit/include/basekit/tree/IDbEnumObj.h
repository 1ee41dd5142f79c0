/*
 * Each call sends one fixed message with a null parameter, so the five option calls carry no value
 * of their own and cannot say which way to set their option.
 */
#pragma once
// An enumerator of a sub-list of the object tree, seen through its messages.

#include "basekit/tree/IDbObject.h"

enum : uint32_t {
    MSG_DbEnumNext = 1025,
    MSG_DbEnumNested = 1026,
    MSG_DbEnumErasedOk = 1027,
    MSG_DbEnumSelected = 1028,
    MSG_DbEnumRestart = 1029,
    MSG_DbEnumOnlySheets = 1030,
    MSG_DbEnumPrinting = 1031,
};

class KV_EXPORT IDbEnumObj : public IDbObject {
public:
    // Whatever the handler answers is cast straight to a tree node; the view adds no test of its
    // own.
    IDbObject* DbEnumNext() { return static_cast<IDbObject*>(Msg(MSG_DbEnumNext, nullptr)); }
    void DbEnumNested() { Msg(MSG_DbEnumNested, nullptr); }
    void DbEnumErasedOk() { Msg(MSG_DbEnumErasedOk, nullptr); }
    void DbEnumSelected() { Msg(MSG_DbEnumSelected, nullptr); }
    void DbEnumRestart() { Msg(MSG_DbEnumRestart, nullptr); }
    void DbEnumOnlySheets() { Msg(MSG_DbEnumOnlySheets, nullptr); }
    void DbEnumPrinting() { Msg(MSG_DbEnumPrinting, nullptr); }
};
