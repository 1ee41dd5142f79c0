#pragma once
// What the hatch and ACAD hatch kinds (3 and 6) share: families of parallel
// lines generated in world coordinates over the region's box and drawn in
// the fill colour through the geometry processor, the clip region keeping
// them inside the shape; the sample; and copying family arrays. The two
// kinds differ in their records and in a few rules, which each gives the
// generator as a HatchFamily.
//
// Stored styles are outside data: a family whose line step is not positive
// and finite, or whose dash cycle never advances, is skipped; a step finer
// than one device pixel walks one pixel, so one fill draws no more lines
// than the device box has pixels across.

#include <cstdint>
#include <vector>

#include "fills/CKvwFStyle.h"

struct HatchFamily {
    double angle = 0;        // radians
    double originX = 0;
    double originY = 0;
    double alongStep = 0;    // the dash list starts on whole steps; 0 no alignment
    double acrossStep = 0;   // distance between the lines; first and last on whole steps
    bool twoGapsEnd = false; // two non-positive values in a row end the family
    const float* dashes = nullptr;
    uint32_t dashCount = 0;
};

// A family as the oldest hatch layout keeps it: solid, the bearing in degrees.
struct OldHatchFamily {
    float spacing;
    float bearing;       // radians here; degrees in the file
    float side;
    float along;
};

class CKvwFStyleHatch : public CKvwFStyle {
public:
    CKvwFStyleHatch(IMObject* doc, IMObject* owner, uint32_t kind) : CKvwFStyle(doc, owner, kind) {}

    // The fill, the sample and its caption, alike for both kinds.
    void* Msg(MSGDISPATCH) override;

    // Draws one family over the world box {least x, greatest y}, {greatest
    // x, least y}; pixel is the world length of one device pixel (0 when
    // unknown). Answers the number of stretches drawn; a family whose lines
    // lie closer than a pixel is painted as one area and answers 1.
    static uint32_t DrawFamily(IGeoProc* g, const GPOINT2D box[2], const HatchFamily& f, double pixel);

    // Below version 25: four families of 18 bytes; the first four are
    // written without their dashes, and empty slots with spacing 0.
    static constexpr uint32_t kOldDataSize = 72;
    // The oldest layout's bearings are degrees, turned with pi to ten digits.
    static constexpr double kOldPi = 3.141592654;
    static constexpr double kOldHalfTurn = 180.0;
    static void WriteOldFamilies(CBlockWriter& out, const std::vector<OldHatchFamily>& families);

protected:
    virtual void Families(std::vector<HatchFamily>& out) const = 0;

    // MSG_FStyleFill: every family in the fill colour; the line colour put back.
    void* OnFillLines(MSGP);
    // MSG_GCtlSampleDraw: the device rectangle as a world box, filled in the
    // document's current fill colour.
    void* OnSampleDraw(MSGP);

    // A new family array with the families of `from`, each with its own
    // copy of the dash or segment array that `list` names.
    template <class T>
    static IArray* CopyFamilies(IArray* from, IArray* T::*list);
    template <class T>
    static void ReleaseFamilies(IArray* families, IArray* T::*list);
    // Puts `with` in the place of the family array `families`, releasing
    // the old one with its lists.
    template <class T>
    static void ReplaceFamilies(IArray*& families, IArray* with, IArray* T::*list);
    // Appends a family read from a file: the array owns its list from the
    // moment the family is in; a family not taken has its list released.
    template <class T>
    static bool AppendFamily(IArray* families, T& family, IArray* T::*list);
};

template <class T>
IArray* CKvwFStyleHatch::CopyFamilies(IArray* from, IArray* T::*list)
{
    IArray* to = MakeArray(sizeof(T), 4, alignof(T));
    if (!to || !from)
        return to;
    uint32_t n = from->ArrayCount();
    for (uint32_t i = 0; i < n; ++i) {
        T family = *static_cast<const T*>(from->ArrayAt(i));
        if (family.*list)
            family.*list = (family.*list)->ArrayCopy();
        if (!to->ArrayAppend(&family, 1) && family.*list)
            (family.*list)->Release();
    }
    return to;
}

template <class T>
void CKvwFStyleHatch::ReleaseFamilies(IArray* families, IArray* T::*list)
{
    if (!families)
        return;
    uint32_t n = families->ArrayCount();
    for (uint32_t i = 0; i < n; ++i)
        if (IArray* dashes = static_cast<T*>(families->ArrayAt(i))->*list)
            dashes->Release();
    families->Release();
}

template <class T>
void CKvwFStyleHatch::ReplaceFamilies(IArray*& families, IArray* with, IArray* T::*list)
{
    ReleaseFamilies(families, list);
    families = with;
}

template <class T>
bool CKvwFStyleHatch::AppendFamily(IArray* families, T& family, IArray* T::*list)
{
    if (families->ArrayAppend(&family, 1))
        return true;
    if (family.*list)
        (family.*list)->Release();
    return false;
}
