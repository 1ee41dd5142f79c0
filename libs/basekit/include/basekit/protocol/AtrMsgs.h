#pragma once
// What drawing attributes answer (class 0x2900). Several ids mean different
// things to different kinds; each kind's class says what it does with them.
// Declared here only; the attributes and their records are in
// drawkit/attributes.

#include <cstdint>

enum : uint32_t {
    MSG_AtrReadOld = 10536,            // MSGS_AtrReadOld* -> 0 read, else damaged
    MSG_AtrKindName = 10537,           // -> const char16_t*
    MSG_AtrNotifyDataChanged = 10546,  // link reference: resolve the point again
    MSG_AtrSetText = 10556,            // const char16_t*
    MSG_AtrGetText = 10557,            // -> const char16_t*
    MSG_AtrGetTextStr = 10558,         // -> IStr*
    MSG_AtrSetLabel = 10559,           // event: const char16_t*
    MSG_AtrGetLabel = 10560,           // event: -> const char16_t*
    MSG_AtrGetLabelStr = 10561,        // event: -> IStr*
    MSG_AtrTooltipText = 10562,        // MSGS_AtrTooltip* -> 0 or 1
    MSG_AtrSetRefId = 10563,           // event: u32
    MSG_AtrGetRefId = 10564,           // event: -> u32
    MSG_AtrSetData = 10696,            // kind's record (see the kinds)
    MSG_AtrGetData = 10697,            // event: -> MSGS_AtrEventData*; others: see the kinds
    MSG_AtrEventType = 10698,          // event: -> EVENTTYPE; others: see the kinds
    MSG_AtrPerform = 10699,            // the action's parameter -> its answer
    MSG_AtrEdit = 10700,               // event: its edit dialog; tag: -> value IStr*
    MSG_AtrMatch = 10701,              // MSGS_AtrMatch* -> 1 or 0
    // To an event attribute. {u32 trusted}: 1 marks it made or edited here,
    // 0 marks it as from outside. Answers 0.
    MSG_AtrSetTrusted = 10720,
    // To an event attribute: 1 when it is trusted, else 0.
    MSG_AtrIsTrusted = 10721,
};
