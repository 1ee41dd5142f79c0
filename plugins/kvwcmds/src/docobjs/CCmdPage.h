#pragma once
// PAGE and BOOK: a page, or a book, from two corners, the first its top-left
// origin (a second corner left of or above it gives a negative size, passed
// on as it is). A book then takes two more corners for the page area inside
// its frame. While the corners are asked the document tracks relative to
// the last point; its own tracking mode comes back whenever the command
// ends, by its last corner, Esc or the program going down. Both show their
// margin while they are built and open their text editor once the command
// has ended.

#include <cstdint>

#include "docobjs/CDocBoxCmd.h"
#include "basekit/protocol/ObjKinds.h"

class CCmdPage final : public CDocBoxCmd<GPOINT2D> {
public:
    explicit CCmdPage(bool book);
    ~CCmdPage() override;

protected:
    void OnFirstCorner(const GPOINT2D& a) override;
    void OnSecondCorner(const GPOINT2D& b) override;
    void OnLaterPoint(const GPOINT2D& p) override;
    void OnLaterCursor(const MSGS_CmdDrawCsr* m) override;

private:
    // The page area from its origin to q, set on the book.
    void SetPageArea(const GPOINT2D& q);
    void SetShowMargin(uint8_t on);

    uint32_t m_kind;
    GPOINT2D m_pageOrigin{};
    GSIZE2 m_pageSize{};
    uint32_t m_savedTrackMode = 0;
    IMObject* m_trackedDoc = nullptr;   // counted while its mode is the command's
};

IMObject* StartCmdPage();
IMObject* StartCmdBook();
