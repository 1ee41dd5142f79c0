#pragma once
// What the drawing doubles of the style dialogs share, whatever the kind of
// style: the table in its order (the doubles held), every message counted,
// the current and the solid style, the kind the user picks from a new-kind
// list, and the styles added and removed as the real table does it. Each
// double answers its own kind's messages.

#include <drawkit.h>

#include <algorithm>
#include <vector>

template <class Style>
class StyleTableDoc : public IDocFile {
public:
    explicit StyleTableDoc(uint32_t firstId) : IDocFile(nullptr, 0), nextId(firstId) {}
    ~StyleTableDoc() override
    {
        for (Style* s : styles)
            s->Release();
    }

    Style* Add(uint32_t kind, const char16_t* name)
    {
        styles.push_back(new Style(this, kind, name, nextId++));
        return styles.back();
    }
    int Count(uint32_t msg) const { return int(std::count(got.begin(), got.end(), msg)); }
    Style* ById(uint32_t id) const
    {
        for (Style* s : styles)
            if (s->id == id)
                return s;
        return nullptr;
    }

    std::vector<Style*> styles;   // the table's order
    std::vector<uint32_t> got;
    uint32_t current = 0;
    uint32_t solidId = 0;
    uint32_t nextId;
    // The kind the user picks from the new-kind list; -1 dismisses it.
    int32_t pickKind = -1;
    MOUSEPKT* kindMenuPkt = nullptr;

protected:
    // Takes a style out of the table and lets it go.
    void Remove(Style* s)
    {
        styles.erase(std::find(styles.begin(), styles.end(), s));
        s->Release();
    }
};
