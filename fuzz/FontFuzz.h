#pragma once
// The drawing-font fuzz targets' shared run: the input becomes the only file
// of a pack of its own, the font manager loads it by name, and the font
// measures and draws a fixed text into an extents processor in 2-D and 3-D.
// A fresh pack manager and font manager per input keep inputs apart.
#include <drawkit.h>
#include "FuzzCore.h"

#include <cmath>
#include <string>
#include <vector>

#include "../tools/kvpack/PackWriter.h"

inline void FuzzFontFile(const char* name, const uint8_t* data, size_t size)
{
    FuzzCoreObjects();
    if (!pgp[hGCurve])
        pgp[hGCurve] = MakeGCurve();
    const std::vector<uint8_t> pack = kvpack::BuildPack({kvpack::PackFile{name, std::vector<uint8_t>(data, data + size), 0}});
    IPackMgr* packs = MakePackMgr();
    FuzzCheck(packs != nullptr);
    pgp[hPackMgr] = packs;
    FuzzCheck(packs->PackAddMem(pack.data(), uint32_t(pack.size())));
    IMObject* mgr = MakeFontMgr();
    FuzzCheck(mgr != nullptr);

    const std::u16string wide(name, name + std::char_traits<char>::length(name));
    auto* font = AsView<IGFont>(static_cast<IMObject*>(mgr->Msg(MSG_FontMgrLoad, const_cast<char16_t*>(wide.c_str()))));
    FuzzCheck(font != nullptr);
    IGeoProc* extents = MakeGExtents();
    FuzzCheck(extents != nullptr);
    const char16_t* text = u"AHOgx0.* \u00B1\u00B0\u00D8\u00F8\u00B2\u0391\u0007";
    for (uint32_t align : {0u, 4u, 20u}) {
        GTEXTGEOM g{};
        g.height = 2.5;
        g.widthFactor = 1.0;
        g.angle = 0.5;
        g.align = align;
        g.orient = QROT{1, 0, 0, 0};
        const double w = font->FontTextWidth(extents, &g, text);
        FuzzCheck(std::isfinite(w));
        font->FontDraw2(extents, &g, text);
        MSGS_FontDraw d3{extents, &g, text};
        font->Msg(MSG_FontDraw3, &d3);
    }
    extents->Release();
    font->Release();
    mgr->Release();
    pgp[hPackMgr] = nullptr;
    packs->Release();
}
