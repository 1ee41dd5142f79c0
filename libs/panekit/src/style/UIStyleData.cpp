/*
 * Supplies read-only style records for UI parts from two built-in data sets, A and B. Elements
 * 0-10 change with state: kRecordMap gives, for each such element and each of states 0-4, a record
 * number counted from 1, and each set resolves that number in its own 28-record table, so one map
 * serves both and several element-state pairs share a record. Elements 11-16 take no state and
 * have one UIPARTSTYLE2 each, a part record followed by two more values. Both lookups return const
 * references into namespace-scope constexpr tables, which live for the whole program, so callers
 * may keep the references.
 */
#include "style/UIStyleData.h"

#include <cassert>

namespace {

// Which record each element 0-10 uses in states 0-4 (record numbers from 1).
// Both data sets lay their records out alike, so one map serves both.
constexpr uint8_t kRecordMap[kUIStateElements][kUIStates] = {
    {2, 3, 3, 2, 1},
    {5, 6, 6, 5, 4},
    {11, 12, 12, 11, 10},
    {8, 9, 9, 8, 7},
    {14, 15, 16, 14, 13},
    {18, 19, 19, 18, 17},
    {21, 22, 23, 21, 20},
    {24, 24, 24, 24, 24},
    {26, 26, 26, 26, 25},
    {27, 27, 27, 27, 27},
    {28, 28, 28, 28, 28},
};

// Records of data set A, by number from 1.
constexpr UIPARTSTYLE kRecordsA[] = {
    {1, 0, 0, 0, 0, 0xFFFFFFFFu, 0xFF000000u, 0xFFE0E0E0u, 0, 0xFF707070u, 0xFF202020u, 0, 0, 0, 0, 0},  // A1
    {0, 0, 0, 0, 0, 0xFFFFFFFFu, 0xFF000000u, 0xFF000000u, 0, 0xFF707070u, 0xFF202020u, 4, 4, 4, 4, 0},  // A2
    {9, 0, 4, 0, 0, 0xFFFFDCC5u, 0xFF000000u, 0xFF000000u, 0, 0xFF202020u, 0xFF707070u, 0, 0, 0, 1, 0},  // A3
    {1, 3, 3, 0, 0, 0xFFFFFFFFu, 0xFFE0E0E0u, 0xFFE0E0E0u, 0, 0xFF606060u, 0xFF202020u, 0, 0, 0, 0, 0},  // A4
    {0, 0, 0, 0, 0, 0xFFFFFFFFu, 0xFFE0E0E0u, 0xFFE0E0E0u, 0, 0xFF202020u, 0xFF707070u, -4, 2, -4, 2, 0},  // A5
    {9, 0, 4, 0, 0, 0xFFFFDCC5u, 0xFFE0E0E0u, 0xFFE0E0E0u, 0, 0xFF202020u, 0xFF707070u, -4, 2, -4, 2, 0},  // A6
    {8, 0, 0, 0, 0, 0xFFFFFFFFu, 0xFFE0E0E0u, 0xFFE0E0E0u, 0, 0xFF606060u, 0xFF202020u, 0, 0, 0, 0, 0},  // A7
    {0, 0, 0, 0, 0, 0xFFFFFFFFu, 0xFFE0E0E0u, 0xFFE0E0E0u, 0, 0xFF202020u, 0xFF707070u, 4, 2, 4, -1, 0},  // A8
    {9, 7, 4, 0, 0, 0xFFFFDCC5u, 0xFFE0E0E0u, 0xFFFFC0A8u, 0, 0xFF000000u, 0xFF000000u, 4, 2, 4, -1, 0},  // A9
    {0, 0, 0, 0, 0, 0xFFFFFFFFu, 0xFF404040u, 0xFFE0E0E0u, 0, 0xFF707070u, 0xFF202020u, 0, 0, 0, 0, 0},  // A10
    {0, 0, 0, 8, 0, 0xFFFFFFFFu, 0xFF404040u, 0xFFE0E0E0u, 0, 0xFF707070u, 0xFF202020u, 0, 0, 0, 0, 0},  // A11
    {0, 0, 0, 0, 0, 0xFFFFFFFFu, 0xFF404040u, 0xFFE0E0E0u, 0, 0xFF707070u, 0xFF202020u, 0, 0, 0, 0, 0},  // A12
    {1, 3, 1, 0, 0, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFE0E0E0u, 0, 0xFF606060u, 0xFF202020u, 0, 0, 0, 0, 0},  // A13
    {1, 3, 1, 0, 0, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFE0E0E0u, 0, 0xFF606060u, 0xFF202020u, 4, 4, 4, 4, 0},  // A14
    {1, 3, 1, 0, 0, 0xFFFFDCC5u, 0xFFFFFFFFu, 0xFFE0E0E0u, 0, 0xFF606060u, 0xFF202020u, 4, 4, 4, 4, 0},  // A15
    {1, 3, 1, 0, 0, 0xFFFFDCC5u, 0xFFFFFFFFu, 0xFFE0E0E0u, 0, 0xFF606060u, 0xFF202020u, 4, 4, 4, 4, 1},  // A16
    {1, 0, 5, 0, 0, 0xFF000000u, 0xFFFFFFFFu, 0xFFA0A0A0u, 0, 0xFFFFFFFFu, 0xFFFFFFFFu, 0, 0, 0, 0, 0},  // A17
    {1, 0, 5, 0, 0, 0xFF000000u, 0xFFFFFFFFu, 0xFFA0A0A0u, 0, 0xFFFFFFFFu, 0xFFFFFFFFu, 0, 0, 0, 0, 0},  // A18
    {1, 0, 5, 0, 0, 0xFF000000u, 0xFFFFFFFFu, 0xFFA0A0A0u, 0, 0xFFFFFFFFu, 0xFFFFFFFFu, 0, 0, 0, 0, 0},  // A19
    {8, 0, 1, 0, 0, 0xFF000000u, 0xFFFFFFFFu, 0xFFE0E0E0u, 0, 0xFFFFE9E2u, 0xFFCDB597u, 0, 0, 0, 0, 0},  // A20
    {8, 0, 1, 0, 0, 0xFF000000u, 0xFFFFFFFFu, 0xFFE0E0E0u, 0, 0xFFFFE9E2u, 0xFFCDB597u, 0, 0, 0, 0, 0},  // A21
    {1, 0, 1, 0, 0, 0xFF000000u, 0xFFFFFFFFu, 0xFFE0E0E0u, 0, 0xFFC0C0C0u, 0xFFE0E0E0u, 0, 0, 0, 0, 0},  // A22
    {1, 0, 1, 0, 0, 0xFF000000u, 0xFFFFFFFFu, 0xFFE0E0E0u, 0, 0xFFA0A0A0u, 0xFFC0C0C0u, 0, 0, 0, 0, 0},  // A23
    {0, 0, 1, 0, 0, 0xFF000000u, 0xFFFFFFFFu, 0xFFE0E0E0u, 0, 0xFFFFFFFFu, 0xFFFFFFFFu, 0, 0, 0, 0, 0},  // A24
    {1, 0, 1, 0, 0, 0xFF000000u, 0xFFFFFFFFu, 0xFFFFFFFFu, 2, 0xFFC0C0C0u, 0xFF707070u, 2, 2, 2, 2, 2},  // A25
    {1, 2, 0, 0, 0, 0xFF000000u, 0xFFE0E0E0u, 0xFFE0E0E0u, 0, 0xFFFFE9E2u, 0xFFCDB597u, 0, 0, 0, 0, 0},  // A26
    {1, 8, 0, 0, 0, 0xFFFFFFFFu, 0xFF000000u, 0xFFE0E0E0u, 1, 0xFF707070u, 0xFF202020u, 0, 0, 0, 0, 0},  // A27
    {1, 8, 0, 0, 0, 0xFFFFFFFFu, 0xFF000000u, 0xFFE0E0E0u, 0, 0xFF707070u, 0xFF202020u, 0, 0, 0, 0, 0},  // A28
};
// Elements 11-16.
constexpr UIPARTSTYLE2 kSinglesA[kUISingleElements] = {
    {{1, 3, 3, 0, 0, 0xFFFFFFFFu, 0xFF404040u, 0xFFE0E0E0u, 0, 0xF0404040u, 0xF0010101u, 0, 0, 0, 0, 8}, 0xFF404040u, 0xFF202020u},  // 11
    {{7, 0, 0, 0, 0, 0xFFFFFFFFu, 0xFF404040u, 0xFFE0E0E0u, 0, 0xFFFFFFFFu, 0xFFFFFFFFu, 0, 0, 0, 0, 0}, 0xFF404040u, 0xFF202020u},  // 12
    {{1, 3, 3, 0, 0, 0xFFFFFFFFu, 0xFF404040u, 0xFFE0E0E0u, 0, 0xF0404040u, 0xF0010101u, 0, 0, 0, 0, 8}, 0xFF404040u, 0xFF202020u},  // 13
    {{1, 3, 3, 0, 0, 0xFFFFFFFFu, 0xFF404040u, 0xFFE0E0E0u, 0, 0xFF404040u, 0xFF010101u, 0, 0, 0, 0, 8}, 0xFF404040u, 0xFF202020u},  // 14
    {{1, 0, 1, 0, 0, 0xFFFFDCC5u, 0xFF000000u, 0xFF000000u, 0, 0xFF202020u, 0xFF707070u, 0, 0, 0, 0, 8}, 0xFF404040u, 0xFF202020u},  // 15
    {{1, 3, 3, 0, 0, 0xFFFFFFFFu, 0xFFE0E0E0u, 0xFFE0E0E0u, 0, 0xF0404040u, 0xF0010101u, 0, 0, 0, 0, 8}, 0xFF404040u, 0xFF202020u},  // 16
};

// Records of data set B, by number from 1.
constexpr UIPARTSTYLE kRecordsB[] = {
    {1, 0, 0, 0, 0, 0xFF000000u, 0xFF000000u, 0xFF000000u, 0, 0xFFFFE8E0u, 0xFFE6CDBBu, 0, 0, 0, 0, 0},  // B1
    {0, 0, 0, 0, 0, 0xFF000000u, 0xFF000000u, 0xFF000000u, 0, 0xFFFFE8E0u, 0xFFE6CDBBu, -1, 4, -1, 4, 0},  // B2
    {9, 6, 0, 0, 0, 0xFFFFFFFFu, 0xFFFF0000u, 0xFF000000u, 0, 0xFFFFB363u, 0xFFD4683Bu, -1, 4, -1, 0, 0},  // B3
    {1, 5, 0, 1, 0, 0xFFFFFFFFu, 0xFFE0E0E0u, 0xFFE0E0E0u, 0, 0xFFFFE8E0u, 0xFFE6CDBBu, 0, 0, 0, 0, 0},  // B4
    {0, 0, 0, 0, 0, 0xFF000000u, 0xFF000000u, 0xFF000000u, 0, 0xFFFFE8E0u, 0xFFE6CDBBu, -3, 2, -3, 2, 0},  // B5
    {9, 6, 0, 0, 0, 0xFFFFFFFFu, 0xFFFF0000u, 0xFF000000u, 0, 0xFFFFB363u, 0xFFD4683Bu, -3, 2, -3, 2, 0},  // B6
    {7, 2, 0, 0, 0, 0xFFFFFFFFu, 0xFFE0E0E0u, 0xFF808080u, 7, 0xFFF0E0DCu, 0xFFF0E0DCu, 0, 0, 0, 0, 0},  // B7
    {0, 0, 0, 0, 0, 0xFF000000u, 0xFF000000u, 0xFF000000u, 0, 0xFF202020u, 0xFF707070u, 4, 2, 4, -1, 0},  // B8
    {9, 6, 0, 0, 0, 0xFFFFFFFFu, 0xFFFF0000u, 0xFF000000u, 0, 0xFFFFB363u, 0xFFD4683Bu, 4, 2, 4, -1, 0},  // B9
    {0, 0, 0, 0, 0, 0xFF000000u, 0xFF000000u, 0xFFE0A080u, 0, 0xFFFFE8E0u, 0xFFE6CDBBu, 0, 0, 0, 0, 4},  // B10
    {0, 0, 0, 8, 0, 0xFF000000u, 0xFF000000u, 0xFF808080u, 0, 0xFFFFE8E0u, 0xFFE6CDBBu, 0, 0, 0, 0, 4},  // B11
    {0, 0, 0, 0, 0, 0xFF000000u, 0xFF000000u, 0xFF808080u, 0, 0xFFFFE8E0u, 0xFFE6CDBBu, 0, 0, 0, 0, 4},  // B12
    {7, 2, 0, 0, 0, 0xFFFFFFFFu, 0xFFE0E0E0u, 0xFF808080u, 7, 0xFFFFEEE8u, 0xFFFFEEE8u, 0, 0, 0, 0, 0},  // B13
    {7, 2, 0, 0, 0, 0xFF000000u, 0xFF000000u, 0xFF000000u, 7, 0xFFFFEEE8u, 0xFFFFEEE8u, 2, 2, 2, 2, 0},  // B14
    {9, 2, 0, 0, 0, 0xFFFFFFFFu, 0xFFFF0000u, 0xFF000000u, 0, 0xFFFFB363u, 0xFFD4683Bu, 2, 2, 2, 2, 0},  // B15
    {9, 5, 0, 5, 0, 0xFFFFFFFFu, 0xFFFF0000u, 0xFF000000u, 0, 0xFFFFB363u, 0xFFD4683Bu, 2, 2, 2, 2, 0},  // B16
    {7, 2, 0, 0, 0, 0xFF000000u, 0xFFFFFFFFu, 0xFFE0A080u, 7, 0xFFFFFFFFu, 0xFFFFFFFFu, 0, 0, 0, 0, 0},  // B17
    {1, 2, 0, 0, 0, 0xFF000000u, 0xFFFFFFFFu, 0xFF404040u, 0, 0xFFFFE9E2u, 0xFFCDB597u, 0, 0, 0, 0, 0},  // B18
    {1, 2, 0, 0, 0, 0xFF000000u, 0xFFFFFFFFu, 0xFF404040u, 0, 0xFFFFE9E2u, 0xFFCDB597u, 0, 0, 0, 0, 0},  // B19
    {8, 0, 0, 0, 0, 0xFF000000u, 0xFFFFFFFFu, 0xFFE0E0E0u, 0, 0xFFFFE9E2u, 0xFFCDB597u, 0, 0, 0, 0, 0},  // B20
    {8, 0, 0, 0, 0, 0xFF000000u, 0xFFFFFFFFu, 0xFFE0E0E0u, 0, 0xFFFFE9E2u, 0xFFCDB597u, 0, 0, 0, 0, 0},  // B21
    {1, 0, 0, 0, 0, 0xFF000000u, 0xFFFFFFFFu, 0xFFE0E0E0u, 0, 0xFFC0C0C0u, 0xFFE0E0E0u, 0, 0, 0, 0, 0},  // B22
    {1, 0, 0, 0, 0, 0xFF000000u, 0xFFFFFFFFu, 0xFFE0E0E0u, 0, 0xFFA0A0A0u, 0xFFC0C0C0u, 0, 0, 0, 0, 0},  // B23
    {0, 0, 0, 0, 0, 0xFF000000u, 0xFFFFFFFFu, 0xFFE0E0E0u, 0, 0xFFFFFFFFu, 0xFFFFFFFFu, 0, 0, 0, 0, 0},  // B24
    {1, 2, 0, 0, 0, 0xFF000000u, 0xFFFFFFFFu, 0xFF000000u, 2, 0xFFF0E0DCu, 0xFFF0E0DCu, 0, 0, 0, 0, 0},  // B25
    {1, 2, 0, 0, 0, 0xFF000000u, 0xFFE0E0E0u, 0xFF000000u, 0, 0xFFFFE9E2u, 0xFFCDB597u, 0, 0, 0, 0, 0},  // B26
    {1, 8, 0, 0, 0, 0xFFFFFFFFu, 0xFF000000u, 0xFFE0E0E0u, 1, 0xFFFFE8E0u, 0xFFE6CDBBu, 0, 0, 0, 0, 0},  // B27
    {1, 8, 0, 0, 0, 0xFFFFFFFFu, 0xFF000000u, 0xFFE0E0E0u, 0, 0xFFFFE8E0u, 0xFFE6CDBBu, 0, 0, 0, 0, 0},  // B28
};
// Elements 11-16.
constexpr UIPARTSTYLE2 kSinglesB[kUISingleElements] = {
    {{1, 4, 0, 0, 0, 0xFF000000u, 0xFF000000u, 0xFF404040u, 0, 0xFFFFE8E0u, 0xFFE6CDBBu, 0, 0, 0, 0, 0}, 0xFF404040u, 0xFF202020u},  // 11
    {{7, 0, 0, 0, 0, 0xFFFFFFFFu, 0xFF404040u, 0xFFE0E0E0u, 0, 0xFFFFFFFFu, 0xFFFFFFFFu, 0, 0, 0, 0, 0}, 0xFF404040u, 0xFF202020u},  // 12
    {{1, 2, 0, 0, 0, 0xFF000000u, 0xFF000000u, 0xFF404040u, 0, 0xFFFFE8E0u, 0xFFE6CDBBu, 0, 0, 0, 0, 0}, 0xFF404040u, 0xFF202020u},  // 13
    {{1, 2, 0, 0, 0, 0xFF000000u, 0xFF000000u, 0xFF404040u, 0, 0xFFFFE8E0u, 0xFFE6CDBBu, 0, 0, 0, 0, 0}, 0xFF404040u, 0xFF202020u},  // 14
    {{1, 2, 0, 0, 0, 0xFF000000u, 0xFF000000u, 0xFF404040u, 0, 0xFFFFE8E0u, 0xFFE6CDBBu, 0, 0, 0, 0, 0}, 0xFF404040u, 0xFF202020u},  // 15
    {{1, 2, 0, 0, 0, 0xFF000000u, 0xFF000000u, 0xFF404040u, 0, 0xFFFFE8E0u, 0xFFE6CDBBu, 0, 0, 0, 0, 16}, 0xFFFFFFFFu, 0xFFFFEEE2u},  // 16
};
} // namespace

// Resolves a state-dependent element in two steps: the shared map turns element and state into a
// record number, then the chosen set's table is indexed by that number less one. Element 4 in
// state 2, for example, maps to record 16 and so returns kRecordsA[15] or kRecordsB[15]. Nothing
// is copied; the caller gets a reference into static storage.
const UIPARTSTYLE& BuiltInRecord(UIDataSet set, uint32_t element, uint32_t state)
{
    // Both indexes must be in range before they reach the map, and this check exists only in
    // builds where assert is active, so callers must keep element below kUIStateElements and state
    // below kUIStates themselves.
    assert(element < kUIStateElements && state < kUIStates);
    // Any value other than UIDataSet::A selects data set B.
    const bool a = set == UIDataSet::A;
    // Every entry of the map lies between 1 and 28, the length of each record table, so
    // subtracting one never wraps below zero and never runs past either table.
    const uint8_t number = kRecordMap[element][state];
    // States 0 and 3 share a record in every row of the map, and states 1 and 2 share one except
    // for elements 4 and 6; elements 7, 9 and 10 use one record in all five states, and element 8
    // in all but state 4.
    return a ? kRecordsA[number - 1] : kRecordsB[number - 1];
}

// Resolves a stateless element by its offset past the state elements, with no record map in
// between: each set keeps exactly one entry per element in kSinglesA or kSinglesB.
const UIPARTSTYLE2& BuiltInSingle(UIDataSet set, uint32_t element)
{
    // Only elements from kUIStateElements up to, but not including, kUIStateElements +
    // kUISingleElements are valid; as in BuiltInRecord, the check vanishes when assert is
    // disabled.
    assert(element >= kUIStateElements && element < kUIStateElements + kUISingleElements);
    // With elements 11-16 as the header lists them, element 11 gives index 0 and element 16 gives
    // index 5.
    const uint32_t i = element - kUIStateElements;
    // As in BuiltInRecord, anything but UIDataSet::A reads data set B.
    return set == UIDataSet::A ? kSinglesA[i] : kSinglesB[i];
}
