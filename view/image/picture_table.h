// The embedded PNG pictures, generated at build time from the SVG sources.
#pragma once

#include <cstddef>

namespace zozere::image::detail {

struct Picture {
    const char* name;
    const unsigned char* data;
    std::size_t size;
};

extern const Picture pictures[];
extern const std::size_t pictureCount;

}  // namespace zozere::image::detail
