#pragma once
// The scanner behind ICmdScanExpr. Every scan starts afresh: the read
// levels, the value stack and the operator stack are reset first, so nothing
// of one scan reaches the next.

#include <cstdint>
#include <string>

#include "basekit/core/MsgVocab.h"
#include "drawkit/script/ICmdScanExpr.h"

class CCmdScanExpr : public ICmdScanExpr {
public:
    CCmdScanExpr() = default;
    ~CCmdScanExpr() override;

    void* Msg(MSGDISPATCH) override;

    // Input levels: the caller's text and one per spliced variable value.
    static constexpr int kMaxLevels = 10;
    static constexpr int kMaxValues = 10;
    static constexpr int kMaxOps = 10;

private:
    struct Value {
        double d;
        uint64_t i;   // wraps modulo 2^64; read as signed when stored
    };
    struct Op {
        char16_t op;
        uint32_t priority;
    };

    void* OnScan(MSGP);

    void Reset(const char16_t* text);
    char16_t Next();
    char16_t Peek() const { return *m_pos[m_level]; }
    bool ReadList();
    bool ReadOperand();
    bool Splice();
    bool ReadNumber();
    bool PushValue(double d, uint64_t i);
    bool Reduce();
    bool ReduceAll();
    void WriteValues(const MSGS_CmdMgrScan& scan) const;

    const char16_t* m_pos[kMaxLevels] = {};
    std::u16string m_levelText[kMaxLevels];   // level 0 stays the caller's text
    std::u16string m_ref;                     // the variable reference being read
    void AppendLiteral(char c)
    {
        if (m_literalLength < kLiteralInline)
            m_literalHead[m_literalLength] = c;
        else
            SpillLiteral(c);
        ++m_literalLength;
    }
    void SpillLiteral(char c);
    std::string& Literal();

    // A decimal literal, for from_chars when it is not read exactly: its
    // head in place, a longer one in m_literal.
    static constexpr size_t kLiteralInline = 40;
    char m_literalHead[kLiteralInline] = {};
    size_t m_literalLength = 0;
    std::string m_literal;
    int m_level = 0;
    char16_t m_term = 0;
    Value m_values[kMaxValues] = {};
    int m_valueTop = -1;
    Op m_ops[kMaxOps] = {};
    int m_opTop = -1;
};
