/*
 * Runs the bidirectional algorithm over positions of an order array that index a character array.
 * MSG_BiDiResolve binds both arrays and classifies each character. Only when some character is
 * right to left does it resolve explicit embeddings, which removes their controls from the order
 * array, and then weak, neutral and implicit types run by run. It sets flags and reports removed
 * entries, whether reordering is needed, and whether the paragraph is right to left.
 * MSG_BiDiReorder then works per line, using the table and paragraph level that the last resolve
 * left behind.
 */
#include "bidi/CBiDi.h"

#include "bidi/BiDiClassTable.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint8_t kNoOverride = 0;

// Arabic letters count as right to left.
bool IsRtl(uint8_t c) { return c == BIDI_R || c == BIDI_AL; }
bool IsNeutral(uint8_t c) { return c == BIDI_B || c == BIDI_S || c == BIDI_WS || c == BIDI_ON; }
// Even levels run left to right and odd levels right to left: level 2 gives L and level 3 gives R.
uint8_t DirOf(uint8_t level) { return (level & 1) ? uint8_t(BIDI_R) : uint8_t(BIDI_L); }

// Zero-width and embedding controls are kept in the text but take no room.
bool IsInvisibleFormat(char16_t ch) { return (ch >= 0x200B && ch <= 0x200F) || (ch >= 0x202A && ch <= 0x202F); }

// Half-open range: positions from through to minus one.
void FillNeutrals(uint8_t* cls, uint32_t from, uint32_t to, uint8_t dir)
{
    for (uint32_t j = from; j < to; ++j)
        if (IsNeutral(cls[j]))
            cls[j] = dir;
}

} // namespace

void* CBiDi::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_BiDiResolve: return OnResolve(MPPTR);
    case MSG_BiDiReorder: return OnReorder(MPPTR);
    }
    return IM_RTN_IGNORED;
}

// Both pointers are cleared first, so a failed bind leaves nothing bound.
bool CBiDi::Bind(IArray* chars, IArray* order, uint32_t first, uint32_t count)
{
    m_chars = nullptr;
    m_order = nullptr;
    if (!chars || !order || chars->ArrayElemSize() != sizeof(TEXTCHAR) || order->ArrayElemSize() != sizeof(uint32_t))
        return false;
    const uint32_t nChars = chars->ArrayCount();
    const uint32_t nOrder = order->ArrayCount();
    // The sum is taken in 64 bits, so a first near UINT32_MAX cannot wrap past the check.
    if (uint64_t(first) + count > nOrder)
        return false;
    auto* ord = static_cast<uint32_t*>(order->ArrayData());
    if (count && (!ord || !chars->ArrayData()))
        return false;
    for (uint32_t p = first; p < first + count; ++p)
        if (ord[p] >= nChars)
            return false;
    m_chars = static_cast<TEXTCHAR*>(chars->ArrayData());
    m_order = ord;
    m_first = first;
    m_count = count;
    return true;
}

// Without any R or AL the explicit and implicit phases are skipped. Embedding controls then stay
// in the order array and every character keeps the paragraph level.
void* CBiDi::OnResolve(MSGP)
{
    MPARMPTR(MSGS_BiDiResolve*, m);
    if (!m)
        return IM_RTN_FALSE;
    m_table = BiDiClassTable();
    m_removed = 0;
    m_hasRtl = 0;
    m_paraLevel = 0;
    const bool bound = Bind(m->chars, m->order, m->first, m->count);
    if (bound) {
        ClassesAndParagraphLevel(m->direction);
        if (m_hasRtl) {
            ExplicitLevels(m->order);
            ResolveRuns();
        }
        SetFlags();
    }
    if (m->change)
        *m->change = m_removed;
    if (m->reorder)
        *m->reorder = m_hasRtl;
    // True only for a bound paragraph at an odd level. That includes one forced right to left that
    // holds no right-to-left letters.
    return MRTNVAL(bound && (m_paraLevel & 1));
}

// The first strong L, R or AL picks the level, unless the direction argument forces it. Text with
// no strong character, and empty text, stays at level 0.
void CBiDi::ClassesAndParagraphLevel(uint32_t direction)
{
    const uint32_t end = m_first + m_count;
    bool found = false;
    for (uint32_t p = m_first; p < end; ++p) {
        TEXTCHAR& c = At(p);
        const uint8_t cls = TableClass(c);
        c.cls = cls;
        if (IsRtl(cls))
            m_hasRtl = 1;
        if (!found && (cls == BIDI_L || IsRtl(cls))) {
            m_paraLevel = cls == BIDI_L ? 0 : 1;
            found = true;
        }
    }
    if (direction == BIDI_DIR_LTR)
        m_paraLevel = 0;
    else if (direction == BIDI_DIR_RTL)
        m_paraLevel = 1;
    for (uint32_t p = m_first; p < end; ++p)
        At(p).level = m_paraLevel;
}

void CBiDi::ExplicitLevels(IArray* order)
{
    struct Entry {
        uint8_t level;
        uint8_t override;
    };
    // One entry per possible level, so pushes beyond kBiDiMaxLevel are counted in overflow
    // instead.
    std::array<Entry, kBiDiMaxLevel + 1> stack;
    uint32_t depth = 0;
    uint8_t level = m_paraLevel;
    uint8_t override = kNoOverride;
    uint32_t overflow = 0;
    uint32_t kept = m_first;
    const uint32_t end = m_first + m_count;
    for (uint32_t p = m_first; p < end; ++p) {
        const uint32_t charNo = m_order[p];
        TEXTCHAR& c = m_chars[charNo];
        switch (c.cls) {
        case BIDI_RLE:
        case BIDI_LRE:
        case BIDI_RLO:
        case BIDI_LRO: {
            const bool odd = c.cls == BIDI_RLE || c.cls == BIDI_RLO;
            // Worked example: from level 0, RLE gives 1 and LRE gives 2. From level 1, RLE gives 3
            // and LRE gives 2.
            const uint32_t next = odd ? (level + 1u) | 1u : (level + 2u) & ~1u;
            if (next <= kBiDiMaxLevel && depth < stack.size()) {
                stack[depth++] = Entry{level, override};
                level = static_cast<uint8_t>(next);
                override = c.cls == BIDI_RLO ? uint8_t(BIDI_R) : c.cls == BIDI_LRO ? uint8_t(BIDI_L) : kNoOverride;
            } else {
                ++overflow;
            }
            continue;   // taken out of order
        }
        case BIDI_PDF:
            // A PDF that matches a refused push pops nothing. A PDF with nothing open is dropped
            // without effect.
            if (overflow > 0) {
                --overflow;
            } else if (depth > 0) {
                --depth;
                level = stack[depth].level;
                override = stack[depth].override;
            }
            continue;
        case BIDI_B:
            // The end of a paragraph ends every embedding and override still
            // open: the separator keeps the paragraph level and its class.
            c.level = m_paraLevel;
            level = m_paraLevel;
            override = kNoOverride;
            depth = 0;
            overflow = 0;
            m_order[kept++] = charNo;
            continue;
        default:
            c.level = level;
            if (override != kNoOverride)
                c.cls = override;
            // kept lags p by the number of controls seen, compacting the order array in place.
            m_order[kept++] = charNo;
        }
    }
    const uint32_t taken = end - kept;
    if (taken == 0)
        return;
    // The rest of the array, later paragraphs included, closes the gap.
    const uint32_t total = order->ArrayCount();
    // Worked example: a 10-entry array whose paragraph [0, 6) holds one RLE and one PDF. kept ends
    // at 4, entries 6 to 9 move to 4 to 7, and the count becomes 8.
    std::memmove(m_order + kept, m_order + end, (total - end) * sizeof(uint32_t));
    order->ArraySetCount(total - taken);
    // The data pointer is fetched again because setting the count may move the array.
    m_order = static_cast<uint32_t*>(order->ArrayData());
    m_count -= taken;
    m_removed = -static_cast<int32_t>(taken);
}

// A run is a maximal stretch of equal levels in order positions. Each edge takes the direction of
// the higher level on either side, with the paragraph level beyond both ends. Worked example:
// levels 0 0 1 1 0 make the middle run's sor and eor both R.
void CBiDi::ResolveRuns()
{
    const uint32_t end = m_first + m_count;
    uint8_t prevLevel = m_paraLevel;
    for (uint32_t p = m_first; p < end;) {
        const uint8_t level = At(p).level;
        uint32_t q = p + 1;
        while (q < end && At(q).level == level)
            ++q;
        const uint8_t nextLevel = q < end ? At(q).level : m_paraLevel;
        const Run run{p, q - p, level, DirOf(std::max(prevLevel, level)), DirOf(std::max(level, nextLevel))};
        ResolveRun(run);
        prevLevel = level;
        p = q;
    }
}

void CBiDi::ResolveRun(const Run& run)
{
    // The scratch buffer only grows and is reused across runs.
    if (m_runClasses.size() < run.length)
        m_runClasses.resize(run.length);
    uint8_t* cls = m_runClasses.data();
    for (uint32_t i = 0; i < run.length; ++i)
        cls[i] = At(run.first + i).cls;
    WeakTypes(cls, run.length, run);
    NeutralTypes(cls, run.length, run);
    // Implicit levels.
    const bool odd = run.level & 1;
    for (uint32_t i = 0; i < run.length; ++i) {
        TEXTCHAR& c = At(run.first + i);
        const uint8_t k = cls[i];
        c.cls = k;
        // Worked example: at level 0, R rises to 1 and EN or AN to 2. At level 1, L, EN and AN
        // rise to 2.
        if (!odd) {
            if (k == BIDI_R)
                c.level = run.level + 1;
            else if (k == BIDI_EN || k == BIDI_AN)
                c.level = run.level + 2;
        } else if (k == BIDI_L || k == BIDI_EN || k == BIDI_AN) {
            c.level = run.level + 1;
        }
    }
}

void CBiDi::WeakTypes(uint8_t* cls, uint32_t n, const Run& run)
{
    // W1: a mark takes the class of what it follows.
    for (uint32_t i = 0; i < n; ++i)
        if (cls[i] == BIDI_NSM)
            cls[i] = i == 0 ? run.sor : cls[i - 1];
    // W2, W3: numbers after Arabic letters are Arabic numbers.
    uint8_t strong = run.sor;
    for (uint32_t i = 0; i < n; ++i) {
        const uint8_t k = cls[i];
        if (k == BIDI_L || k == BIDI_R) {
            strong = k;
        } else if (k == BIDI_EN) {
            // strong keeps AL even after the letter itself becomes R, so later European numbers
            // still turn Arabic.
            if (strong == BIDI_AL)
                cls[i] = BIDI_AN;
        } else if (k == BIDI_AL) {
            cls[i] = BIDI_R;
            strong = BIDI_AL;
        }
    }
    // W4: one separator between two numbers of a kind joins them.
    for (uint32_t i = 1; i + 1 < n; ++i) {
        const uint8_t k = cls[i];
        const uint8_t prev = cls[i - 1];
        const uint8_t next = cls[i + 1];
        // Only a single separator is joined: in 1,,2 neither comma changes.
        if ((k == BIDI_ES || k == BIDI_CS) && prev == BIDI_EN && next == BIDI_EN)
            cls[i] = BIDI_EN;
        else if (k == BIDI_CS && prev == BIDI_AN && next == BIDI_AN)
            cls[i] = BIDI_AN;
    }
    // W5-W7: terminators after a European number join it; other separators
    // and terminators become neutral; European numbers in a left-to-right
    // context become left to right.
    strong = run.sor;
    uint8_t prev = run.sor;
    for (uint32_t i = 0; i < n; ++i) {
        uint8_t k = cls[i];
        // Only a terminator right after a European number joins it; one before the number becomes
        // neutral.
        if (k == BIDI_ET && prev == BIDI_EN) {
            k = BIDI_EN;
        } else if (k == BIDI_L || k == BIDI_R) {
            strong = k;
        } else if (k == BIDI_EN) {
            // European numbers after an L, or at a run start whose sor is L, become L.
            if (strong == BIDI_L)
                k = BIDI_L;
        } else if (k == BIDI_ES || k == BIDI_ET || k == BIDI_CS) {
            k = BIDI_ON;
        }
        cls[i] = k;
        prev = k;
    }
}

void CBiDi::NeutralTypes(uint8_t* cls, uint32_t n, const Run& run)
{
    // N1: neutrals between strong types of one direction take it. Characters
    // of no class and boundary neutrals neither join nor end a sequence.
    constexpr uint32_t kNone = UINT32_MAX;
    uint32_t pending = kNone;
    uint8_t e = run.sor;
    for (uint32_t i = 0; i < n; ++i) {
        const uint8_t k = cls[i];
        if (IsNeutral(k)) {
            if (pending == kNone)
                pending = i;
            continue;
        }
        uint8_t dir;
        if (k == BIDI_L)
            dir = BIDI_L;
        else if (k == BIDI_R || k == BIDI_EN || k == BIDI_AN)
            dir = BIDI_R;
        else
            continue;
        if (pending != kNone && e == dir)
            FillNeutrals(cls, pending, i, dir);
        pending = kNone;
        e = dir;
    }
    // Neutrals at the run's end are filled only when the last strong direction matches eor.
    if (pending != kNone && e == run.eor)
        FillNeutrals(cls, pending, n, e);
    // N2: the rest take the run's direction.
    FillNeutrals(cls, 0, n, DirOf(run.level));
}

void CBiDi::SetFlags()
{
    const uint32_t end = m_first + m_count;
    // Flags come from the table's classes, so an override or a resolved class never hides white
    // space or a separator. Any earlier flags are replaced.
    for (uint32_t p = m_first; p < end; ++p) {
        TEXTCHAR& c = At(p);
        const uint8_t k = TableClass(c);
        uint32_t flags = IsInvisibleFormat(c.key.ch) ? uint32_t(TCF_INVISIBLE) : 0u;
        if (k == BIDI_WS)
            flags |= TCF_WHITE;
        else if (k == BIDI_B)
            flags |= TCF_PARASEP;
        c.flags = flags;
    }
}

void* CBiDi::OnReorder(MSGP)
{
    MPARMPTR(MSGS_BiDiReorder*, m);
    // A reorder belongs to the last resolve, whose table it uses.
    if (!m || !m_table || !Bind(m->chars, m->order, m->first, m->count))
        return IM_RTN_NOTHING;
    // Levels are reset before any reversal, while positions are still in logical order.
    ResetWhitespace(m->first, m->first + m->count);
    ReverseRuns(m->first, m->first + m->count);
    return IM_RTN_NOTHING;
}

void CBiDi::ResetWhitespace(uint32_t first, uint32_t end)
{
    // L1, on the table's classes: separators and the white space before
    // them, and white space at the end of the line, take the paragraph level.
    constexpr uint32_t kNone = UINT32_MAX;
    uint32_t ws = kNone;
    for (uint32_t p = first; p < end; ++p) {
        const uint8_t k = TableClass(At(p));
        if (k == BIDI_WS) {
            if (ws == kNone)
                ws = p;
        } else if (k == BIDI_B || k == BIDI_S) {
            // Worked example: for x, space, space, tab, the S (tab) and the two spaces before it
            // take the paragraph level.
            for (uint32_t j = ws == kNone ? p : ws; j <= p; ++j)
                At(j).level = m_paraLevel;
            ws = kNone;
        } else {
            ws = kNone;
        }
    }
    if (ws != kNone)
        for (uint32_t j = ws; j < end; ++j)
            At(j).level = m_paraLevel;
}

// Worked example: entries a to e with levels 0 1 1 2 2. Level 2 reverses d e, then level 1
// reverses positions 1 to 4, giving a d e c b.
void CBiDi::ReverseRuns(uint32_t first, uint32_t end)
{
    // L2: from the highest level down to the lowest odd one, every run at
    // that level or above is reversed.
    if (first == end)
        return;
    uint8_t high = 0;
    uint8_t low = UINT8_MAX;
    for (uint32_t p = first; p < end; ++p) {
        const uint8_t v = At(p).level;
        high = std::max(high, v);
        low = std::min(low, v);
    }
    // The lowest odd level is at least 1: a low of 0 gives 1 and a low of 2 gives 3, so even runs
    // at the lowest level stay in place.
    const uint8_t lowOdd = low | 1;
    for (int v = high; v >= lowOdd; --v) {
        for (uint32_t p = first; p < end;) {
            if (At(p).level < v) {
                ++p;
                continue;
            }
            uint32_t q = p + 1;
            while (q < end && At(q).level >= v)
                ++q;
            // Only order entries move. Since At reads through them, a reversed run still holds
            // only levels at or above v for the lower passes.
            std::reverse(m_order + p, m_order + q);
            p = q;
        }
    }
}

IBiDi* MakeBiDi()
{
    return new CBiDi();
}
