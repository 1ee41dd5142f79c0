#pragma once
// What the tree list, list box and combo tests share: a renderer double
// with a 16-pixel line (so rows are 20 pixels high), a style-manager double
// that keeps the rows it is asked to paint and answers the expander hit
// test as the style manager does, a notice recorder and a control tree on
// top of them.

#include "EditFixture.h"

#include <string>
#include <vector>

// Rows are this high: the line height plus the lists' padding of 4.
constexpr int32_t kLineHeight = 16;
constexpr int32_t kRowHeight = kLineHeight + 4;

class LineDraw : public PitchDraw {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_DrawGetLineHeight)
            return MsgParm(uint32_t(kLineHeight));
        return PitchDraw::Msg(id, parm);
    }
};

class RowStyle : public IUIStyleMgr {
public:
    struct Row {
        uint32_t state;
        std::u16string text;
        uint32_t level;
        bool tree;
        uint8_t marked;
    };
    void* Msg(uint32_t id, void* parm) override
    {
        switch (id) {
        case MSG_UIStylePaintTreeRow: {
            auto* m = static_cast<MSGS_UIStylePaintTreeRow*>(parm);
            rows.push_back(Row{m->state, m->text, m->level, true, 0});
            return nullptr;
        }
        case MSG_UIStylePaintListRow: {
            auto* m = static_cast<MSGS_UIStylePaintListRow*>(parm);
            rows.push_back(Row{m->state, m->text, 0, false, m->marked});
            return nullptr;
        }
        case MSG_UIStyleHitExpander: {
            // The box starts 10 pixels into its level's 20-pixel indent and
            // is 16 wide.
            auto* m = static_cast<MSGS_UIStyleHitExpander*>(parm);
            const int32_t left = *m->x0 + 20 * int32_t(m->level) + 10;
            return MsgParm(m->expandable && m->x >= left && m->x < left + 16 ? kUIHitExpander : 1);
        }
        }
        return nullptr;
    }
    // The text of the hot row painted last, or empty.
    std::u16string Hot() const
    {
        for (auto it = rows.rbegin(); it != rows.rend(); ++it)
            if (it->state == 1)
                return it->text;
        return u"";
    }
    std::vector<Row> rows;
};

// Keeps every notice: its id, the record's id, sender and value words.
class Notices : public IMObject {
public:
    struct Notice {
        uint32_t msg;
        uint32_t id;
        IMObject* sender;
        uint32_t value;
        uint32_t code;
    };
    void* Msg(uint32_t id, void* parm) override
    {
        switch (id) {
        case MSG_TreeSelChanged:
        case MSG_ListClick:
        case MSG_ListDblClick: {
            auto* n = static_cast<MSGS_CtlNotify*>(parm);
            got.push_back(Notice{id, n->id, n->sender, n->value, 0});
            break;
        }
        case MSG_TreeItemClick: {
            auto* n = static_cast<MSGS_TreeItemClick*>(parm);
            got.push_back(Notice{id, n->id, n->sender, n->index, n->code});
            break;
        }
        case MSG_TreeGone: got.push_back(Notice{id, MsgU32(parm), nullptr, 0, 0}); break;
        default: got.push_back(Notice{id, 0, static_cast<IMObject*>(parm), 0, 0}); break;
        }
        return nullptr;
    }
    size_t Count(uint32_t msg) const
    {
        size_t n = 0;
        for (const Notice& g : got)
            n += g.msg == msg;
        return n;
    }
    std::vector<Notice> got;
};

class ListTreeFixture : public KvCoreFixture {
protected:
    // The lists sit at (10, 10) in a 400 x 200 parent.
    static constexpr int32_t kLeft = 10;
    static constexpr int32_t kTop = 10;

    void SetUp() override
    {
        KvCoreFixture::SetUp();
        pgp[hWinMgr] = &winMgr;
        pgp[hUIStyleMgr] = &style;
        top = new TopCtl();
        top->CtlSetDraw(&draw);
    }
    void TearDown() override
    {
        top->Release();
        pgp[hWinMgr] = nullptr;
        pgp[hUIStyleMgr] = nullptr;
        KvCoreFixture::TearDown();
    }
    void Layout()
    {
        RECT area{0, 0, 399, 199};
        top->CtlResize(&area);
    }
    static MOUSEPKT Packet(int32_t code, int32_t x, int32_t y, int32_t wheel = 0)
    {
        MOUSEPKT p{};
        p.code = code;
        p.x = x;
        p.y = y;
        p.wheel = wheel;
        return p;
    }
    static void Mouse(IControl* c, int32_t code, int32_t x, int32_t y, int32_t wheel = 0)
    {
        MOUSEPKT p = Packet(code, x, y, wheel);
        c->Msg(MSG_CtlMouse, &p);
    }
    // A press and release on a row, x pixels into the list.
    static void Click(IControl* c, int32_t row, int32_t x = 100)
    {
        const int32_t y = kTop + row * kRowHeight + kRowHeight / 2;
        Mouse(c, MC_LDOWN, kLeft + x, y);
        Mouse(c, MC_LUP, kLeft + x, y);
    }

    FakeWinMgr winMgr;
    RowStyle style;
    LineDraw draw;
    Notices notices;
    TopCtl* top = nullptr;
};
