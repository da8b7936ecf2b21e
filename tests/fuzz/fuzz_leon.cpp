// Leon LD5218 collector and decoder on arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "indikator_leon_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    namespace l = zozere::codec::leon;
    std::string_view in(reinterpret_cast<const char*>(data), size);
    l::Toplayici t;
    // Every frame the collector completes is decoded and feeding continues. An error stops
    // feeding, and afterwards the whole input is also decoded as one frame.
    for (char c : in) {
        zozere::Adim a = t.ekle(c);
        if (a == zozere::Adim::Hata)
            break;
        if (a == zozere::Adim::Cerceve)
            l::coz(t.cerceve());
    }
    l::coz(in);
    return 0;
}
