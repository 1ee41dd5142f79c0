// Keyword recognition while colouring a source text: the recogniser stepped
// with each character of a word against a hash-set lookup of the whole word
// once it has been cut out. Both scan the same text and find the same words.
#include <basekit.h>
#include <benchmark/benchmark.h>

#include "BenchCore.h"

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace {

// Letters, digits, '_', '#' and '@' form words, so "#include" or "@interface" is cut out as one
// word, just as kKeywords spells them; any other character, non-ASCII included, ends a word.
bool IsWordChar(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' ||
           c == u'#' || c == u'@';
}

// A source text in the framework's own style, about 64 KB of units.
std::u16string SourceText()
{
    static const char16_t* const kLines[] = {
        u"#include \"basekit/core/MsgVocab.h\"\n",
        u"void* CFastKeyword::Msg(MSGDISPATCH)\n{\n    switch (MSGID) {\n",
        u"    case MSG_FKwReset: return OnReset();\n    case MSG_FKwStep: return OnStep(MPPTR);\n",
        u"    }\n    return IM_RTN_IGNORED;\n}\n",
        u"static const int kCount = sizeof(table) / sizeof(table[0]);\n",
        u"for (unsigned int i = 0; i < count; ++i) { if (node->ch == c) break; else continue; }\n",
        u"    MPARMPTR(MSGS_FKwAdd*, pmsg);\n    if (!pmsg || !pmsg->keyword) return IM_RTN_FALSE;\n",
        u"template <class T> inline T ReadValue(const uint8_t* at) { T v{}; return v; }\n",
        u"// a comment with words that are not keywords: recogniser, colouring, buffer\n",
        u"while (cursor < end && IsBlank(*cursor)) ++cursor;\n",
    };
    std::u16string text;
    // Whole rounds of the fragments are added until the text reaches 65536 units, so it always
    // ends with a newline. Both scanners count a word only when a non-word character follows it,
    // so a word at the very end of the text would go uncounted.
    while (text.size() < 65536) {
        for (const char16_t* line : kLines)
            text += line;
    }
    return text;
}

// Only the hash-set side uses this list; the recogniser takes its words from FKwAddCpp. The two
// "keywords" counters agree only as far as these two lists hold the same words.
const char16_t* const kKeywords[] = {
    u"#include", u"#define", u"#undef", u"#if", u"#else", u"#elif", u"#endif", u"#ifdef", u"#ifndef",
    u"#pragma", u"#error", u"unsigned", u"static", u"const", u"int", u"float", u"double", u"char",
    u"void", u"auto", u"bool", u"true", u"false", u"enum", u"extern", u"long", u"short", u"wchar_t",
    u"struct", u"union", u"template", u"typedef", u"sizeof", u"namespace", u"using", u"mutable",
    u"operator", u"register", u"typeid", u"typename", u"try", u"throw", u"catch", u"class", u"public",
    u"private", u"protected", u"friend", u"virtual", u"inline", u"new", u"delete", u"this",
    u"const_cast", u"dynamic_cast", u"reinterpret_cast", u"static_cast", u"explicit", u"decltype",
    u"export", u"if", u"then", u"else", u"do", u"while", u"switch", u"case", u"break", u"continue",
    u"for", u"default", u"goto", u"return", u"MSGP", u"MSGDISPATCH", u"MSGID", u"MPPTR", u"MPARMPTR",
    u"MPARMINT", u"MPARMBOOL", u"MPARMPTRV", u"MPARMINTV", u"MPARMBOOLV", u"MRTNVAL", u"MRTNTYPE",
    u"VOIDP", u"MPTYPE", u"IM_RTN_NOTHING", u"IM_RTN_NULL", u"IM_RTN_IGNORED", u"IM_RTN_INVALID",
    u"IM_RTN_TRUE", u"IM_RTN_FALSE", u"MSGFWD", u"MSGFWDBASE", u"#import", u"@interface", u"@end",
    u"@implementation", u"@protocol", u"@synthesize", u"@property", u"@private", u"@class",
    u"@selector", u"@sychronized", u"@protected", u"@public", u"@try", u"@throw", u"@catch",
    u"@finally", u"nil", u"self", u"super", u"id", u"boolean_t", u"BOOL", u"YES", u"NO", u"SEL",
};

void BM_RecogniserPerCharacter(benchmark::State& state)
{
    BenchCore core;
    const std::u16string text = SourceText();
    IFastKeyword* kw = MakeFastKeyword(0);
    // The recogniser is built and loaded before the timed loop, so its setup is not measured.
    kw->FKwAddCpp();
    size_t found = 0;
    for (auto _ : state) {
        bool inWord = false;
        for (char16_t c : text) {
            if (IsWordChar(c)) {
                // Resetting at a word's first character makes each word start from the
                // recogniser's initial state, whatever the previous word left behind.
                if (!inWord)
                    kw->FKwReset();
                inWord = true;
                kw->FKwStep(c);
            } else if (inWord) {
                inWord = false;
                // Stepping with 0 marks the end of the word, and a nonzero answer counts it as a
                // keyword. Every word character was stepped in, so this side never copies a word
                // out.
                found += kw->FKwStep(0) != 0;
            }
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    // found keeps growing across iterations, so dividing by the iteration count gives the number
    // of keywords in one pass; the division is integer division.
    state.counters["keywords"] = static_cast<double>(found / state.iterations());
    kw->Release();
}
BENCHMARK(BM_RecogniserPerCharacter);

void BM_UnorderedSetWholeWord(benchmark::State& state)
{
    const std::u16string text = SourceText();
    // The views point into string literals, which live for the whole program, so the set's keys
    // stay valid.
    std::unordered_set<std::u16string_view> set(std::begin(kKeywords), std::end(kKeywords));
    size_t found = 0;
    for (auto _ : state) {
        size_t start = 0;
        bool inWord = false;
        for (size_t i = 0; i < text.size(); ++i) {
            if (IsWordChar(text[i])) {
                if (!inWord)
                    start = i;
                inWord = true;
            } else if (inWord) {
                inWord = false;
                // The view's substr makes a view into text without copying, and count returns 0 or
                // 1. For a word starting at 5 and ended by a blank at 13, the key is the 8 units
                // from 5 to 12.
                found += set.count(std::u16string_view(text).substr(start, i - start));
            }
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.counters["keywords"] = static_cast<double>(found / state.iterations());
}
BENCHMARK(BM_UnorderedSetWholeWord);

} // namespace

BENCHMARK_MAIN();
