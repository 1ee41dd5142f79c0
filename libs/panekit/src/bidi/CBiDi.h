#pragma once
// The bidirectional algorithm: paragraph level, explicit embeddings and
// overrides, weak and neutral types, implicit levels, and per line the reset
// of separators and trailing white space and the reversal of runs. It does
// not shape, mirror or reorder combining marks.

#include <array>
#include <cstdint>
#include <vector>

#include <basekit.h>

#include "panekit/bidi/IBiDi.h"

class CBiDi : public IBiDi {
public:
    CBiDi() = default;
    void* Msg(MSGDISPATCH) override;

private:
    struct Run {
        uint32_t first;    // position in the order array
        uint32_t length;
        uint8_t level;
        uint8_t sor;       // BIDI_L or BIDI_R
        uint8_t eor;
    };

    void* OnResolve(MSGP);
    void* OnReorder(MSGP);

    // Binds the caller's arrays and checks that [first, first + count) lies in
    // the order array and names only existing characters.
    bool Bind(IArray* chars, IArray* order, uint32_t first, uint32_t count);
    TEXTCHAR& At(uint32_t pos) { return m_chars[m_order[pos]]; }
    uint8_t TableClass(const TEXTCHAR& c) const { return m_table[c.key.ch]; }

    void ClassesAndParagraphLevel(uint32_t direction);
    void ExplicitLevels(IArray* order);
    void ResolveRuns();
    void ResolveRun(const Run& run);
    void WeakTypes(uint8_t* cls, uint32_t n, const Run& run);
    void NeutralTypes(uint8_t* cls, uint32_t n, const Run& run);
    void SetFlags();
    void ResetWhitespace(uint32_t first, uint32_t end);
    void ReverseRuns(uint32_t first, uint32_t end);

    TEXTCHAR* m_chars = nullptr;
    uint32_t* m_order = nullptr;
    uint32_t m_first = 0;
    uint32_t m_count = 0;
    uint8_t m_paraLevel = 0;
    uint8_t m_hasRtl = 0;
    const uint8_t* m_table = nullptr;
    int32_t m_removed = 0;
    std::vector<uint8_t> m_runClasses;   // the classes of the run being resolved
};
