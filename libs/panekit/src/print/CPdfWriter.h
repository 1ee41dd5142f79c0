#pragma once
// A small PDF writer for print jobs: every page is one full-page RGB image,
// compressed with Flate, on a page of the image's size at its resolution.
// The document is built in memory and handed out whole, so a job either
// sends or saves a complete file or nothing.

#include <cstdint>
#include <string>
#include <vector>

class CPdfWriter {
public:
    // Adds a page from 32-bit pixels (0xAARRGGBB, alpha ignored), rows of
    // rowPixels stored from the bottom row up (as the framework's images keep
    // them), the image printed at xdpi by ydpi. False (and no page) when a
    // size is out of range or compression fails.
    bool AddPage(const uint32_t* pixels, uint32_t width, uint32_t height, uint32_t rowPixels, int32_t xdpi,
                 int32_t ydpi);
    // The document with every page added so far; at least one page is needed.
    bool Finish(std::string* out) const;
    size_t PageCount() const { return m_pages.size(); }

private:
    struct Page {
        uint32_t width;
        uint32_t height;
        double widthPt;
        double heightPt;
        std::string image;   // the Flate-compressed RGB rows
    };
    std::vector<Page> m_pages;
};
