#pragma once
// The folder list: the entries of one folder, or the places of the machine,
// laid out in columns that fill from top to bottom and then from left to
// right, scrolled sideways one column at a time by its own bar. A press on
// an entry tells the parent which entry it was.

#include <cstdint>
#include <string>
#include <vector>

#include "panekit/controls/IDirListCtl.h"

class IImage;
class IDraw;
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
        int32_t column = 0;
        uint8_t readOnly = 0;
        uint8_t isDir = 0;
        uint8_t filteredOut = 0;
        uint8_t choosable = 1;
    };

private:
    void Clear();
    void ListPlaces();
    void AddPlace(const std::u16string& root, IImage* icon);
    void SortEntries();
    void LayOut(IDraw* draw, Entry& e, const RECT& area);
    void DrawEntry(IDraw* draw, const Entry& e, const RECT& clip);
    bool Matches(const std::u16string& name) const;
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
    // The layout cursor while drawing.
    int32_t m_x = 0;
    int32_t m_y = 0;
    int32_t m_widest = 0;
    uint8_t m_listingPlaces = 0;
};
