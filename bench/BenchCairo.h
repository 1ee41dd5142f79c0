#pragma once
// A white cairo image surface with its drawing context: the baseline that
// the renderer's primitives are measured against.

#include <cairo.h>

class BenchCairo {
public:
    BenchCairo(int width, int height)
        : m_surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)), m_cr(cairo_create(m_surface))
    {
        cairo_set_source_rgb(m_cr, 1, 1, 1);
        cairo_paint(m_cr);
    }
    ~BenchCairo()
    {
        cairo_destroy(m_cr);
        cairo_surface_destroy(m_surface);
    }
    BenchCairo(const BenchCairo&) = delete;
    BenchCairo& operator=(const BenchCairo&) = delete;

    cairo_t* Cr() const { return m_cr; }

private:
    cairo_surface_t* m_surface;
    cairo_t* m_cr;
};
