#pragma once
// A picture placed in the drawing as a turned rectangle, record type 220.
// Two points give it: the centre and the middle of the right edge; the
// picture's proportions give the height. The picture is loaded by file
// name through the image manager or kept in the drawing as a local copy,
// stored as PNG. A scale other than 0 draws it at a fixed device size.

#include <cstdint>
#include <vector>

#include <drawkit.h>

#include "base/CKvwEntity.h"
#include "basekit/protocol/ObjKinds.h"

// The largest local copy a record may make, in pixels.
constexpr uint64_t kKvwImageMaxPixels = 64ull << 20;

class CKvwImageObj final : public CKvwEntity {
public:
    CKvwImageObj(IMObject* doc, IMObject* owner);
    ~CKvwImageObj() override;

    void* Msg(MSGDISPATCH) override;

    IImage* Image() const { return m_image; }
    IStr* FileName() const { return m_fileName; }
    bool Missing() const { return m_missing != 0; }
    bool LocalCopy() const { return m_localCopy != 0; }
    double Width() const { return m_width; }
    double Height() const { return m_height; }
    double Angle() const { return m_angle; }
    const GPOINT2D* Corners() const { return m_corners; }

private:
    void* OnDataChanged(MSGP);
    void* OnDraw(MSGP);
    void* OnHitTest(MSGP);
    void* OnListText(MSGP);
    void* OnDuplicate(MSGP);
    void* OnTransform(MSGP);
    void* OnSnapPoints(MSGP);
    void* OnCheckResize(MSGP);
    void* OnPrepResize(MSGP);
    void* OnGetInfo(MSGP);
    void* OnDblClick(MSGP);
    void* OnTooltip(MSGP);
    void* OnFileResult(MSGP);
    void* OnScript(MSGP);
    void* OnMakeRsc(MSGP);
    void* OnEnumData(MSGP);
    void* OnReadRec(MSGP);
    void* OnWriteRec(MSGP);
    void* OnRecSize(MSGP);

    // Loads the picture by file name, giving back the one held; false when
    // none came.
    bool LoadByName();
    void ReleaseImage();
    void Outline(IGeoProc* gp, uint32_t primitive);
    void Extract();
    std::vector<uint8_t>& Png();
    bool KeepsUnreadCopy() const { return m_localCopy && !m_image && !m_kept.empty(); }

    GPOINT3D m_origin{0, 0, 0};
    GPOINT3D m_right{0, 1, 0};
    IStr* m_fileName = nullptr;
    int32_t m_scale = 0;
    uint8_t m_factory = 0;
    double m_aspect = 1.0;
    double m_width = 0;
    double m_height = 0;
    double m_angle = 0;
    GPOINT2D m_corners[5]{};
    IImage* m_image = nullptr;
    uint8_t m_missing = 0;
    uint8_t m_localCopy = 0;
    GEXT3REC m_ext{};
    // The picture encoded for the record between the size request and the
    // write.
    std::vector<uint8_t> m_png;
    bool m_pngReady = false;
    // A local copy read but not made into a picture: its bytes from the
    // kind byte on.
    std::vector<uint8_t> m_kept;
    int32_t m_dlgWord = 0;
};

IMObject* MakeKvwImageObj(IMObject* doc, IMObject* owner);

// A new image object in the drawing with an id, centred at `origin` with the
// middle of its right edge at `right`, without an outline: from a picture
// (taken over, kept as a local copy) and/or a file name (set only when not
// empty). Null when nothing could be made (the picture is released).
IMObject* MakeImageObjAt(IMObject* doc, const GPOINT3D& origin, const GPOINT3D& right, IImage* image,
                         IStr* fileName);

// A new image object in the drawing at `origin`, 2 units wide and unturned,
// without an outline: from a picture (taken over, kept as a local copy)
// and/or a file name (opened by a double click); the label, or else the
// file name, shows as its tooltip. Null when nothing could be made (the
// picture is released).
IMObject* MakeImageObjFromFile(IMObject* doc, const GPOINT3D* origin, IImage* image, IStr* fileName, IStr* label);
