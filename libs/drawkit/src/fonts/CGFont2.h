#pragma once
// Shape fonts (".SHX"): unifonts and plain shape files. Each character code
// 0-255 has a shape, a string of command bytes (vectors in sixteen
// directions, pen commands, a position stack, sub-shapes and arcs) run by a
// small interpreter that draws lines and arcs; the advance of every shape is
// worked out once at load by running it with drawing off.
//
// Every shape is bounded by its record: command bytes past it, more than 31
// pushes, a pop of the empty stack, sub-shapes that call themselves or nest
// too deep, and shapes that run too long all stop the shape.

#include <array>
#include <cstdint>

#include "fonts/CGVectorFont.h"

class CGFont2 : public CGVectorFont {
public:
    CGFont2(ILList* list, const char16_t* name);
    ~CGFont2() override;

protected:
    uint32_t GlyphCode(uint32_t c) const override;
    double RunGlyph(uint32_t code, IGeoProc* into, double x) override;

private:
    struct Shape {
        uint32_t begin = 0;   // the first command byte, after the name
        uint32_t end = 0;     // the end of the record; 0: no shape
    };
    struct RunState {
        double startX = 0, startY = 0;
        double penX = 0, penY = 0;
        double unitX = 0, unitY = 0;
        bool penDown = true;
        bool execute = true;
        uint32_t depth = 0;
        uint32_t steps = 0;
        uint32_t stackTop = 0;
        std::array<double, 2 * 31> stack{};
        std::array<uint8_t, 256> active{};   // shapes on the call chain
    };

    bool Load();
    bool LoadUnifont(uint32_t at);
    bool LoadShapeFile(uint32_t at);
    void Register(uint32_t number, uint32_t recordBegin, uint32_t recordEnd);
    void WorkOutAdvances();

    void* OnDraw(MSGP, bool threeD) override;

    double Measure(const GTEXTGEOM* geom, const char16_t* text) const override;
    // Runs the shape of code from the state's start point; false when it
    // stopped without its end code. The advance is pen x minus start x at
    // the end code, and the start point moves there.
    bool RunShape(uint32_t code, RunState& s, double* advance);
    bool RunCommands(const Shape& shape, RunState& s, double* advance);
    void LineTo(RunState& s, double x, double y);
    void BulgeArc(RunState& s, int8_t dx, int8_t dy, int8_t bulge);
    void Arc(RunState& s, double cx, double cy, double r, double start, double sweep);
    void ResetRun(RunState& s, double scale) const;

    GFontData m_data;
    std::array<Shape, 256> m_shapes{};
    std::array<int32_t, 256> m_advance{};
    uint8_t m_above = 0, m_below = 0, m_modes = 0, m_encoding = 0, m_type = 0;
    bool m_drawing = false;
    IGeoProc* m_gp = nullptr;
    double m_unit = 0.0;        // the drawing text's unit: half its scale
    std::array<GPOINT2D, 64> m_arc{};
};
