#pragma once
// The drawing-font tests' fixture: the core objects, the pack manager with a
// pack of the test's own font files, the font manager, and a processor that
// records what fonts send it, in world coordinates after its transform stack.
// Builders lay out .FNT files, unifonts and plain shape files byte by byte.

#include <KvCoreFixture.h>
#include <KvTestText.h>
#include <drawkit.h>

#include <basekit/core/ObjRef.h>
#include <basekit/geometry/ITMStack.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "../../../../tools/kvpack/PackWriter.h"

using Bytes = std::vector<uint8_t>;

inline void Put16(Bytes& b, size_t at, uint32_t v)
{
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}

inline void Add16(Bytes& b, uint32_t v)
{
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}

// A .FNT file: widths, glyph records, header words; every code without a
// glyph of its own shares the blank glyph.
struct FntBuilder {
    int16_t units = 48;
    int16_t baseline = 15;
    int16_t spacing = -1;
    uint8_t widths[256] = {};
    std::vector<std::pair<uint32_t, Bytes>> glyphs;

    static Bytes Point(uint8_t x, uint8_t y, bool draw) { return {uint8_t(x | (draw ? 0x80 : 0)), y}; }
    static Bytes ArcRec(uint8_t x, uint8_t y, uint8_t r, uint8_t a0, uint8_t a1)
    {
        return {x, uint8_t(y | 0x80), r, a0, a1};
    }
    void Glyph(uint32_t code, uint8_t width, std::vector<Bytes> records)
    {
        widths[code] = width;
        Bytes g;
        for (const Bytes& r : records)
            g.insert(g.end(), r.begin(), r.end());
        g.push_back(0xFF);
        glyphs.emplace_back(code, g);
    }
    Bytes Build() const
    {
        Bytes b(768, 0);
        for (int i = 0; i < 256; ++i)
            b[i] = widths[i];
        const uint32_t header = uint32_t(b.size());
        for (int16_t w : {units, int16_t(0), baseline, int16_t(0), spacing, int16_t(0), int16_t(0)})
            Add16(b, uint16_t(w));
        const uint32_t blank = uint32_t(b.size());
        b.push_back(0);
        b.push_back(0);
        b.push_back(0xFF);
        for (int i = 1; i < 256; ++i)
            Put16(b, 256 + 2 * i, blank);
        Put16(b, 256, header);
        for (const auto& [code, g] : glyphs) {
            Put16(b, 256 + 2 * code, uint32_t(b.size()));
            b.insert(b.end(), g.begin(), g.end());
        }
        return b;
    }
};

// A unifont: a header text with 'u' at byte 11, 0x1A, the fields the loader
// skips and reads, then the records {code, length, name, commands}.
struct UnifontBuilder {
    uint8_t above = 10;
    std::vector<std::pair<uint32_t, Bytes>> shapes;   // commands, end code included

    void Shape(uint32_t code, Bytes commands) { shapes.emplace_back(code, std::move(commands)); }
    Bytes Build() const
    {
        const std::string head = "TEST FONTS unifont 1.0\r\n";   // byte 11 names the kind
        Bytes b(head.begin(), head.end());
        b.push_back(0x1A);
        for (int i = 0; i < 4; ++i)
            b.push_back(0);    // shape count
        Add16(b, 0);           // header length
        for (char c : std::string("Test"))
            b.push_back(uint8_t(c));
        b.push_back(0);
        for (uint8_t v : {above, uint8_t(3), uint8_t(0), uint8_t(0), uint8_t(0), uint8_t(0)})
            b.push_back(v);
        for (const auto& [code, cmds] : shapes) {
            Add16(b, code);
            Add16(b, uint32_t(cmds.size() + 2));
            b.push_back('n');
            b.push_back(0);
            b.insert(b.end(), cmds.begin(), cmds.end());
        }
        return b;
    }
};

// A plain shape file: 'S' at byte 11, 0x1A, first, last, count, the index
// {number, bytes}, then the definitions {name, commands} in index order.
struct ShapeFileBuilder {
    std::vector<std::pair<uint32_t, Bytes>> shapes;

    void Shape(uint32_t number, Bytes commands) { shapes.emplace_back(number, std::move(commands)); }
    Bytes Build() const
    {
        const std::string head = "TEST FONTS shapes 1.0\r\n";
        Bytes b(head.begin(), head.end());
        b.push_back(0x1A);
        Add16(b, 0);
        Add16(b, 255);
        Add16(b, uint32_t(shapes.size()));
        for (const auto& [n, cmds] : shapes) {
            Add16(b, n);
            Add16(b, uint32_t(cmds.size() + 2));
        }
        for (const auto& [n, cmds] : shapes) {
            b.push_back('s');
            b.push_back(0);
            b.insert(b.end(), cmds.begin(), cmds.end());
        }
        return b;
    }
};

// A geometry processor that records lines, arcs and polylines taken through
// its transform stack, and optionally answers a view scale.
class RecordingProc : public IGeoProc {
public:
    struct Line {
        GPOINT2D a, b;
    };
    RecordingProc() : m_tm(MakeTMStack()) {}
    ~RecordingProc() override
    {
        if (m_tm)
            m_tm->Release();
    }
    void* Msg(uint32_t id, void* parm) override
    {
        switch (id) {
        case MSG_GPGetTMStack: return m_tm;
        case MSG_GPTMChanged: ++tmChanges; return nullptr;
        case MSG_GPLine2XY: {
            auto* l = static_cast<MSGS_GPLineXY2*>(parm);
            lines.push_back({Xf({l->x1, l->y1}), Xf({l->x2, l->y2})});
            return nullptr;
        }
        case MSG_GPArc2: arcs.push_back(*static_cast<GARC2D*>(parm)); return nullptr;
        case MSG_GPPolyline2: {
            auto* m = static_cast<MSGS_GPPointList2*>(parm);
            std::vector<GPOINT2D> pts;
            for (uint32_t i = 0; i < m->count; ++i)
                pts.push_back(Xf(m->points[i]));
            polylines.push_back(pts);
            return nullptr;
        }
        case MSG_GPUnitsPerPixel:
            if (unitsPerPixel <= 0)
                return nullptr;
            *static_cast<double*>(parm) = unitsPerPixel;
            return reinterpret_cast<void*>(1);
        case MSG_CtlGetDraw: return draw;
        case MSG_GPWorldToDev2: {
            // One pixel per unit per unitsPerPixel, y downwards from 0.
            auto* m = static_cast<MSGS_GPConvert*>(parm);
            const GPOINT2D p = *static_cast<GPOINT2D*>(m->in);
            auto* out = static_cast<int32_t*>(m->out);
            out[0] = int32_t(std::lround(p.x / unitsPerPixel));
            out[1] = int32_t(std::lround(-p.y / unitsPerPixel));
            return reinterpret_cast<void*>(1);
        }
        }
        return nullptr;
    }
    GPOINT2D Xf(GPOINT2D p)
    {
        m_tm->Msg(MSG_TMXformP2, &p);
        return p;
    }
    void Clear()
    {
        lines.clear();
        arcs.clear();
        polylines.clear();
    }

    std::vector<Line> lines;
    std::vector<GARC2D> arcs;
    std::vector<std::vector<GPOINT2D>> polylines;
    int tmChanges = 0;
    double unitsPerPixel = 0.0;
    IDraw* draw = nullptr;

private:
    ITMStack* m_tm;
};

class FontsFixture : public KvCoreFixture {
protected:
    void SetUp() override
    {
        KvCoreFixture::SetUp();
        pgp[hPackMgr] = MakePackMgr();
        ASSERT_NE(pgp[hPackMgr], nullptr);
        AddFiles();
        if (!m_files.empty()) {
            m_pack = kvpack::BuildPack(m_files);
            ASSERT_TRUE(GPObj<IPackMgr>(hPackMgr)->PackAddMem(m_pack.data(), uint32_t(m_pack.size())));
        }
        MakeManagers();
        m_mgr = MakeFontMgr();
        ASSERT_NE(m_mgr, nullptr);
        ASSERT_EQ(pgp[hFontMgr], m_mgr);
    }
    void TearDown() override
    {
        if (m_mgr)
            m_mgr->Release();
        EXPECT_EQ(pgp[hFontMgr], nullptr);
        DropManagers();
        if (pgp[hPackMgr])
            pgp[hPackMgr]->Release();
        pgp[hPackMgr] = nullptr;
        KvCoreFixture::TearDown();
    }
    // The test's own pack files, added before the managers are made.
    virtual void AddFiles() {}
    virtual void MakeManagers() {}
    virtual void DropManagers() {}

    void AddFile(const std::string& name, const Bytes& data) { m_files.push_back({name, data, 0}); }

    // A font by name with the caller's reference held by the ObjRef.
    ObjRef<IGFont> Load(const char16_t* name)
    {
        return ObjRef<IGFont>(AsView<IGFont>(static_cast<IMObject*>(m_mgr->Msg(MSG_FontMgrLoad, const_cast<char16_t*>(name)))));
    }
    static GTEXTGEOM Geom(double height, double angle = 0.0, uint32_t align = 0, GPOINT3D at = {0, 0, 0})
    {
        GTEXTGEOM g{};
        g.height = height;
        g.widthFactor = 1.0;
        g.angle = angle;
        g.align = align;
        g.insertPt = at;
        g.orient = QROT{1, 0, 0, 0};
        return g;
    }

    IMObject* m_mgr = nullptr;
    std::vector<kvpack::PackFile> m_files;
    std::vector<uint8_t> m_pack;
};
