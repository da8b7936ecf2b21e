// R310 and Q5 frame collectors and decoders on arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "indikator_fexa_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view in(reinterpret_cast<const char*>(data), size);
    // Each of the two collectors gets the whole input, and only its first frame is decoded, by
    // both decoders. The second decoder's two flags come from the input size, so each setting is
    // reached.
    for (auto t : {zozere::codec::r310::toplayici(), zozere::codec::q5::toplayici()}) {
        for (char c : in) {
            zozere::Adim a = t.ekle(c);
            if (a == zozere::Adim::Hata)
                break;
            if (a == zozere::Adim::Cerceve) {
                std::string_view f = t.cerceve();
                zozere::codec::r310::coz(f);
                bool eksi = size % 2;
                zozere::codec::q5::coz(f, size % 3 == 0, eksi);
                break;
            }
        }
    }
    // The raw input is also decoded directly, without a collector.
    zozere::codec::r310::coz(in);
    bool eksi = false;
    zozere::codec::q5::coz(in, true, eksi);
    return 0;
}
