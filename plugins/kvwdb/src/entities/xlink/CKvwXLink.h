#pragma once
// The external link, record type 71: a box that stands for a web page, a
// file, a folder or the source an object came from. It shows its label
// with the site's or the file's icon, or an image alone, or an icon with
// the label under it. What a double click opens is carried by the event
// attributes hung on it; the link itself opens nothing.
//
// The site icon of a web address is fetched through the network service
// under a reference number, one fetch at a time; a link read from a file
// waits for the document's allowance of events before it asks a server
// anything.

#include <cstdint>

#include "entities/box/CKvwBoxEntity.h"
#include "basekit/protocol/ObjKinds.h"

// The link's own messages, sent only to itself: the icon address of a
// target (wide text), and the fetch of an image address (wide text).
enum : uint32_t {
    MSG_DocLinkIconUrl = 4890,
    MSG_DocLinkFetchIcon = 4891,
};

// Display modes.
enum : uint32_t {
    kXLinkBoxed = 0,
    kXLinkImageOnly = 1,
    kXLinkIconLabel = 2,
};

// Flag bits.
constexpr uint32_t kXLinkIconAsked = 1;
constexpr uint32_t kXLinkShadowBit = 2;

class CKvwXLink final : public CKvwBoxEntity {
public:
    CKvwXLink(IMObject* doc, IMObject* owner);
    ~CKvwXLink() override;

    void* Msg(MSGDISPATCH) override;

    IStr* Text() const { return m_text; }
    IStr* ImageName() const { return m_imageName; }
    IImage* Image() const { return m_image; }
    uint32_t CacheIndex() const { return m_cacheIndex; }
    uint32_t Mode() const { return m_mode; }
    uint32_t Flags() const { return m_flags; }
    uint32_t PendingRef() const { return m_pending; }
    double TextHeight() const { return m_box.txHeight; }
    double ImageHeight() const { return m_imageHeight; }
    bool Shadow() const { return m_shadow != 0; }

    static CKvwXLink* From(IMObject* obj) { return dynamic_cast<CKvwXLink*>(obj); }

private:
    friend IMObject* MakeXLinkFromUrl(IMObject*, const GPOINT2D*, IStr*, IStr*, IStr*, IStr*, IImage*, IStr*);

    KvwBoxDrag& Drag() override;

    void* OnDataChanged(MSGP);
    void* OnDblClick(MSGP);
    void* OnHitTest(MSGP);
    void* OnDraw(MSGP);
    void* OnDuplicate(MSGP);
    void* OnTransform(MSGP);
    void* OnRemap(MSGP);
    void* OnEnumData(MSGP);
    void* OnListText(MSGP);
    void* OnScript(MSGP);
    void* OnCheckResize(MSGP);
    void* OnPrepResize(MSGP);
    void* OnIconUrl(MSGP);
    void* OnFetch(MSGP);
    void* OnReply(MSGP);
    void* OnReadRec(MSGP);
    void* OnWriteRec(MSGP);
    void* OnRecSize(MSGP);

    void ConvertToImage();
    void CacheImage(const void* changed);
    void AskForIcon();
    void LoadNamedImage(const void* changed);
    bool MayFetch();
    void SetImageName(const char16_t* text);
    // The pixel size of the image, 1 by 1 without one.
    void ImageAspect(double* w, double* h) const;
    void DrawBoxed(IMObject* gp);
    void DrawImageOnly(IMObject* gp);
    void DrawIconLabel(IMObject* gp);
    void DrawShadow(IMObject* gp);
    void DrawImage(IMObject* gp, double x0, double y0, double x1, double y1);

    IStr* m_text = nullptr;        // owned, never null once made
    IStr* m_imageName = nullptr;   // owned, may be null
    IImage* m_image = nullptr;     // not counted once in the cache
    bool m_ownsImage = false;      // a reference is held until the cache takes it
    double m_imageHeight = 0.276;
    double m_imageWidth = 0.276;
    uint32_t m_flags = 0;
    uint32_t m_cacheIndex = 0;
    uint32_t m_mode = kXLinkBoxed;
    uint32_t m_pending = 0;
    uint8_t m_shadow = 0;
    // Read from a file: a server is asked only once the document allows.
    uint8_t m_fromFile = 0;
    uint8_t m_waiting = 0;         // a fetch waits for that allowance
    GPOINT2D m_divider{};
};

IMObject* MakeKvwXLink(IMObject* doc, IMObject* owner);

// A new link in the drawing at origin built from what was dropped, pasted
// or named: any argument after the origin may be null. The link takes over
// the image; the strings stay the caller's.
IMObject* MakeXLinkFromUrl(IMObject* doc, const GPOINT2D* origin, IStr* label, IStr* url, IStr* path, IStr* source,
                           IImage* image, IStr* imageName);
