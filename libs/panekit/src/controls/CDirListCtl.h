#pragma once
// The folder list: the entries of one folder, or the places of the machine,
// laid out in columns that fill from top to bottom and then from left to
// right, scrolled sideways one column at a time by its own bar. A press on
// an entry tells the parent which entry it was.

#include <cstdint>
#include <string>
#include <vector>

#include "panekit/controls/IDirListCtl.h"
#include "panekit/render/IDraw.h"

class IImage;
class IScrollBarCtl;

class CDirListCtl : public IDirListCtl {
public:
    CDirListCtl(IMObject* parent, uint32_t id, const CTRLLOC& loc);
    ~CDirListCtl() override;

    void* Msg(MSGDISPATCH) override;

    void* OnSetPath(MSGP);
    void* OnSetPattern(MSGP);
    void* OnAddEntry(MSGP);
    void* OnDriveFound(MSGP);
    void* OnListResize(MSGP);
    void* OnListDraw();
    void* OnListMouse(MSGP);
    void* OnScrollNotify();

    // One listed name. Names are kept as the file system gave them (data,
    // never read as a command or a format); a name that was not valid text
    // on disk holds a replacement character and cannot be chosen.
    struct Entry {
        std::u16string name;
        IImage* icon = nullptr;   // a resource image, not owned
        RECT rect{};              // where the last drawing laid it out, before the scroll offset
        SIZE size{};              // the name measured in the font of m_font, when measured
        int32_t column = 0;
        uint8_t readOnly = 0;
        uint8_t isDir = 0;
        uint8_t filteredOut = 0;
        uint8_t choosable = 1;
        uint8_t measured = 0;     // size holds the name's size in the current font
        uint8_t matchKnown = 0;   // matched holds the current pattern's answer
        uint8_t matched = 0;
    };

private:
    // What a name's measured size depends on: the renderer's font object,
    // its line height and the size of a probe text (a new size of the same
    // face keeps the object but changes the other two).
    struct FontKey {
        IMObject* font = nullptr;
        int32_t lineHeight = 0;
        SIZE probe{};
        bool operator==(const FontKey& o) const
        {
            return font == o.font && lineHeight == o.lineHeight && probe.cx == o.probe.cx && probe.cy == o.probe.cy;
        }
    };

    void Clear();
    void ListPlaces();
    void AddPlace(const std::u16string& root, IImage* icon);
    void SortEntries();
    // The entries' places, kept until the listing, the pattern, the font or
    // the child area changes: names are measured and matched once, not on
    // every draw.
    void LayOutAll(IDraw* draw, const RECT& area);
    void LayOut(IDraw* draw, size_t index, const RECT& area);
    void DrawEntry(IDraw* draw, const Entry& e, const RECT& clip);
    bool Matches(Entry& e);
    static FontKey CurrentFont(IDraw* draw);
    // The listing changed: every entry must be placed again.
    void ListingChanged() { m_laidOutValid = 0; }
    int32_t ScrollOffset() const;

    std::vector<Entry> m_entries;
    IScrollBarCtl* m_bar = nullptr;   // a child: the tree owns it
    std::u16string m_folder;
    std::u16string m_enumFolder;      // the folder part that was enumerated
    std::u16string m_namePart;        // the file-name part of the folder given
    std::u16string m_pattern;
    int32_t m_firstColumn = 1;        // 1-based
    int32_t m_columns = 1;
    std::vector<int32_t> m_columnX;   // x of column k+1 from the first column
    // The laid-out entries (indices into m_entries) in drawing order, and
    // where in it each column starts.
    std::vector<uint32_t> m_order;
    std::vector<uint32_t> m_columnFirst;
    // Per column: the largest margin DrawEntry keeps around an entry, and
    // the furthest right an entry reaches with its margin.
    std::vector<int64_t> m_columnMargin;
    std::vector<int64_t> m_columnReach;
    FontKey m_font;
    RECT m_laidOutArea{};
    uint8_t m_laidOutValid = 0;
    uint8_t m_matchesUndecided = 0;   // a match could not be asked while laying out
    // The layout cursor while drawing.
    int32_t m_x = 0;
    int32_t m_y = 0;
    int32_t m_widest = 0;
    uint8_t m_listingPlaces = 0;
};
