#pragma once
// The ask box and the tooltip as the entity tests' program has them: the
// library's calls reach these definitions in place of the window system's,
// which need a display. Each call is logged. The ask box is made only while
// a test asks for it (`askBoxes`); otherwise it fails as it does without a
// display, so the other tests meet the same answer as before.

#include <panekit.h>

#include <string>
#include <vector>

struct EntityUiLog {
    struct Ask {
        IMObject* asker;
        std::u16string title, question;
    };
    struct Tip {
        IControl* owner;
        int32_t x, y;
        std::u16string text;
    };
    bool askBoxes = false;
    std::vector<Ask> asks;
    std::vector<Tip> tips;
};

EntityUiLog& EntityUi();
