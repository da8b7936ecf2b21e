// Baykon continuous collector and decoder, and the polled replies, on arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "indikator_baykon_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    namespace b = zozere::codec::baykon;
    std::string_view in(reinterpret_cast<const char*>(data), size);
    b::Toplayici t;
    // The collector is fed one byte at a time. At its first frame it decodes that frame, passing
    // the following input byte, if there is one, as the second argument, and feeding stops there.
    for (std::size_t i = 0; i < in.size(); ++i) {
        zozere::Adim a = t.ekle(in[i]);
        if (a == zozere::Adim::Hata)
            break;
        if (a == zozere::Adim::Cerceve) {
            if (i + 1 < in.size())
                b::surekliCoz(t.cerceve(), static_cast<unsigned char>(in[i + 1]));
            break;
        }
    }
    // Inputs at least CERCEVE bytes long are also decoded directly from their first CERCEVE bytes.
    if (size >= b::CERCEVE)
        b::surekliCoz(in.substr(0, b::CERCEVE), size > b::CERCEVE ? data[b::CERCEVE] : 0);
    b::DurumCozum d = b::durumCoz(in);
    b::AgirlikCozum w = b::agirlikCoz(in);
    if (d.durum)
        b::sorguCoz(*d.durum, w.sayi);
    b::lrc(in);
    return 0;
}
