// Colouring of C/C++ source held in TXCELLs: one pass over the cells with a
// small state machine for comments and literals, words looked up in the
// keyword recogniser.

#include <basekit.h>

#include "panekit/controls/ITxBfr.h"

namespace {

constexpr uint32_t kColorText = 0xFF000000;
constexpr uint32_t kColorLiteral = 0xFF1E00C8;
constexpr uint32_t kColorComment = 0xFF386800;
constexpr uint32_t kColorKeyword = 0xFFFF5940;     // directives and C/C++ keywords
constexpr uint32_t kColorFramework = 0xFF1F427D;   // the framework's message words
constexpr uint32_t kColorObjC = 0xFFFF57C0;
constexpr uint32_t kFrameworkKinds = 1000;
constexpr uint32_t kObjCKinds = 4000;

enum class Lex { kText, kBlockComment, kLineComment, kCharLit, kStringLit };

// The recogniser is loaded once and kept for the rest of the run: loading
// the table costs far more than colouring a file.
IFastKeyword* CppKeywords()
{
    static IFastKeyword* keywords = [] {
        IFastKeyword* k = MakeFastKeyword(0);
        if (k)
            k->FKwAddCpp();
        return k;
    }();
    return keywords;
}

bool IsAsciiLetterOrDigit(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

bool ContinuesWord(char16_t c)
{
    return IsAsciiLetterOrDigit(c) || c == u'_' || c == u'#' || c == u'$';
}

uint32_t KeywordColor(uint32_t kind)
{
    if (kind < kFrameworkKinds)
        return kColorKeyword;
    return kind < kObjCKinds ? kColorFramework : kColorObjC;
}

// The cells are walked in place, in the buffer's own array: one pass over
// a megabyte of source must not cost a lookup message per cell.
class SyntaxWalk {
public:
    SyntaxWalk(IArray* cells, IFastKeyword* keywords)
        : m_base(static_cast<uint8_t*>(cells->ArrayData())), m_count(cells->ArrayCount()),
          m_stride(cells->ArrayElemSize()), m_keywords(keywords)
    {
        // Packed cells or cells padded to the array's alignment: the
        // distance between two cells is what counts.
        if (m_count > 1)
            m_stride = uint32_t(static_cast<uint8_t*>(cells->ArrayAt(1)) - m_base);
    }

    void Run()
    {
        for (uint32_t i = 0; i < m_count; ++i) {
            TXCELL* cell = Cell(i);
            TXCELL* after = i + 1 < m_count ? Cell(i + 1) : nullptr;
            const char16_t next = after ? after->ch : 0;
            switch (m_state) {
            case Lex::kText: i = Text(i, cell, next); break;
            case Lex::kBlockComment: BlockComment(cell, next); break;
            case Lex::kLineComment: LineComment(cell); break;
            case Lex::kCharLit: i = Literal(i, cell, after, u'\''); break;
            case Lex::kStringLit: i = Literal(i, cell, after, u'"'); break;
            }
        }
    }

private:
    TXCELL* Cell(uint32_t i) { return reinterpret_cast<TXCELL*>(m_base + uint64_t(i) * m_stride); }

    uint32_t Text(uint32_t i, TXCELL* cell, char16_t next)
    {
        const char16_t c = cell->ch;
        cell->color = kColorText;
        if (c == u'\'' || c == u'"') {
            m_state = c == u'\'' ? Lex::kCharLit : Lex::kStringLit;
            cell->color = kColorLiteral;
            m_wordStart = -1;
        } else if (c == u'/' && (next == u'/' || next == u'*')) {
            m_state = next == u'/' ? Lex::kLineComment : Lex::kBlockComment;
            cell->color = kColorComment;
            m_wordStart = -1;
        } else if (m_wordStart >= 0) {
            if (ContinuesWord(c))
                m_keywords->FKwStep(c);
            else
                EndWord(i);
        } else if (ContinuesWord(c) || c == u'@') {
            m_keywords->FKwReset();
            m_keywords->FKwStep(c);
            m_wordStart = int64_t(i);
        }
        return i;
    }

    void EndWord(uint32_t end)
    {
        const uint32_t kind = m_keywords->FKwStep(0);
        if (kind) {
            const uint32_t color = KeywordColor(kind);
            for (auto k = uint32_t(m_wordStart); k < end; ++k)
                Cell(k)->color = color;
        }
        m_wordStart = -1;
    }

    void BlockComment(TXCELL* cell, char16_t next)
    {
        cell->color = kColorComment;
        if (cell->ch == u'*' && next == u'/')
            m_state = Lex::kText;
    }

    void LineComment(TXCELL* cell)
    {
        cell->color = kColorComment;
        if (cell->ch == u'\n')
            m_state = Lex::kText;
    }

    uint32_t Literal(uint32_t i, TXCELL* cell, TXCELL* after, char16_t quote)
    {
        cell->color = kColorLiteral;
        if (cell->ch == u'\\' && after && after->ch) {
            after->color = kColorLiteral;
            return i + 1;
        }
        if (cell->ch == quote && !(after && after->ch == quote))
            m_state = Lex::kText;
        return i;
    }

    uint8_t* m_base;
    uint32_t m_count;
    uint32_t m_stride;
    IFastKeyword* m_keywords;
    Lex m_state = Lex::kText;
    int64_t m_wordStart = -1;
};

// Colouring writes TXCELL fields in place, so smaller cells, or cells that
// would leave a TXCELL out of its alignment, are left alone.
constexpr uint32_t kMinColorCell = sizeof(TXCELL);
constexpr uint32_t kSyntaxCellAlign = alignof(TXCELL);

}  // namespace

void TxBfrColorSyntax(const char16_t* extension, ITxBfr* buffer)
{
    if (!extension || !buffer || !kvtext::EqualNoCase(extension, u".cpp"))
        return;
    IArray* cells = buffer->TxBfrGetArray();
    if (!cells || cells->ArrayElemSize() < kMinColorCell || cells->ArrayElemSize() % kSyntaxCellAlign != 0 ||
        reinterpret_cast<uintptr_t>(cells->ArrayData()) % kSyntaxCellAlign != 0)
        return;
    IFastKeyword* keywords = CppKeywords();
    if (!keywords)
        return;
    SyntaxWalk(cells, keywords).Run();
}
