#pragma once
// The C++ source of a new command class that the command wizard writes: a
// fixed template expanded with the class name, its comment and up to
// fifteen states, each with an optional name, the request it runs, the
// cursor drawn while it waits, its prompt and whether a right click is
// accepted there. A "%word" of the template is one of its placeholder names
// (compared without regard to case); "%%" gives one "%".

#include <array>
#include <cstdint>
#include <string>

class CCmdWizardSource {
public:
    static constexpr uint32_t kStates = 15;

    struct State {
        std::u16string name;       // empty: the state is known by its number
        uint32_t request = 0;      // row of the request table, 0 = none
        uint32_t cursor = 0;       // row of the cursor table, 0 = none
        bool rightClick = false;
        std::u16string prompt;
    };
    using States = std::array<State, kStates>;

    // The request and cursor tables: the rows the wizard's popups offer.
    static constexpr uint32_t kRequests = 19;
    static constexpr uint32_t kCursors = 6;
    static const char16_t* RequestName(uint32_t row);
    static const char16_t* CursorName(uint32_t row);
    // The comment of the result a request gives, or null.
    static const char16_t* RequestComment(uint32_t row);

    CCmdWizardSource(const std::u16string& className, const std::u16string& comment, const States& states);

    // The whole source, lines ended by CR LF.
    std::u16string Text();

    // A request's result: defined with the tables.
    struct Result;

private:

    void Expand(const char16_t* tpl, const Result* context);
    void ExpandWord(const std::u16string& word, const Result* context);
    std::u16string Label(uint32_t s) const;
    uint32_t ResultIdOf(uint32_t s) const;
    void CaseBlock(uint32_t s);
    void Line(const std::u16string& text);

    const std::u16string& m_class;
    const std::u16string& m_comment;
    const States& m_states;
    std::array<bool, 15> m_used{};
    bool m_anyRightClick = false;
    std::u16string m_out;
};
