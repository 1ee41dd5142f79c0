#pragma once
// A white cairo image surface with its drawing context: the baseline that
// the renderer's primitives are measured against.

#include <cairo.h>

#include "BenchAgree.h"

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

// A cairo image surface's pixels, which the surface's drawing has flushed.
inline BenchView CairoView(cairo_surface_t* surface)
{
    cairo_surface_flush(surface);
    return {reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface)),
            ptrdiff_t(cairo_image_surface_get_stride(surface) / 4), cairo_image_surface_get_width(surface),
            cairo_image_surface_get_height(surface)};
}
