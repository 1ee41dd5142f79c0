// The stacking rule on a fake stack: raising puts the window in front, and
// no document window ever stands above a dialog.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "window/CWinStack.h"

namespace {

// A window of the fake stack: its name, and whether it is a dialog
// (upper case) or a document window (lower case).
class Fake : public IMObject {
public:
    explicit Fake(char n) : name(n) {}
    void* Msg(uint32_t, void*) override { return nullptr; }
    char name;
};

struct Stack {
    explicit Stack(const std::string& names)
    {
        for (char c : names)
            all.emplace(c, new Fake(c));
    }
    ~Stack()
    {
        for (auto& [c, f] : all)
            f->Release();
    }
    std::vector<IMObject*> Order(const std::string& names)
    {
        std::vector<IMObject*> order;
        for (char c : names)
            order.push_back(all.at(c));
        return order;
    }
    static std::string Names(const std::vector<IMObject*>& order)
    {
        std::string s;
        for (IMObject* o : order)
            s += static_cast<Fake*>(o)->name;
        return s;
    }
    std::map<char, Fake*> all;
};

bool IsDialog(IMObject* o)
{
    const char c = static_cast<Fake*>(o)->name;
    return c >= 'A' && c <= 'Z';
}

} // namespace

TEST(WinStack, RaisingKeepsEveryDialogAboveEveryDocumentWindow)
{
    const struct Case {
        const char* before;   // top first
        char raised;          // '-' for none
        const char* after;
        bool changed;
    } cases[] = {
        {"abc", 'c', "cab", true},
        {"abc", 'a', "abc", false},
        {"abc", '-', "abc", false},
        // A raised document window goes behind the dialogs.
        {"Aab", 'b', "Aba", true},
        {"abA", 'b', "Aba", true},
        {"aAbB", 'b', "ABba", true},
        // A raised dialog goes to the very top.
        {"AaB", 'B', "BAa", true},
        {"aA", 'A', "Aa", true},
        // Dialogs behind documents come forward in the order met.
        {"abAB", '-', "ABab", true},
        {"aBbA", 'a', "BAab", true},
        {"ABC", 'C', "CAB", true},
        {"", '-', "", false},
    };
    for (const Case& c : cases) {
        Stack s("abcABC");
        std::vector<IMObject*> order = s.Order(c.before);
        IMObject* raised = c.raised == '-' ? nullptr : s.all.at(c.raised);
        EXPECT_EQ(CWinStack::RaiseOrder(order, raised, IsDialog), c.changed) << c.before << " " << c.raised;
        EXPECT_EQ(Stack::Names(order), c.after) << c.before << " " << c.raised;
    }
}

TEST(WinStack, TheListFollowsWhatPutsAWindowOnTop)
{
    Stack s("abc");
    CWinStack stack;
    stack.ToTop(s.all.at('a'));
    stack.ToTop(s.all.at('b'));
    stack.ToTop(s.all.at('c'));
    EXPECT_EQ(Stack::Names(stack.TopFirst()), "cba");
    stack.ToTop(s.all.at('a'));
    EXPECT_EQ(Stack::Names(stack.TopFirst()), "acb");
    stack.Remove(s.all.at('c'));
    stack.Remove(s.all.at('c'));
    EXPECT_EQ(Stack::Names(stack.TopFirst()), "ab");
    stack.ToTop(nullptr);
    EXPECT_EQ(Stack::Names(stack.TopFirst()), "ab");
}
