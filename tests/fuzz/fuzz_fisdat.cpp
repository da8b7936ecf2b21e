// fis.dat reader: the object stream and the older text form must refuse any
// input cleanly; a stream it accepts is written back and read again unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fisformat.h"
#include "zozereexception.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (auto f = zozere::FisFormat::nesneAkisindanGetir(bytes)) {
        std::string again = f->nesneAkisi();
        auto g = zozere::FisFormat::nesneAkisindanGetir(again);
        if (!g || !(*g == *f) || g->version != f->version || g->checksum != f->checksum)
            std::abort();
        (void)zozere::FisFormat::dosyaChecksumGetir(*f);
    }
    try {
        zozere::FisFormat e = zozere::FisFormat::eskiMetindenGetir(bytes);
        (void)e;
    } catch (const zozere::FisFormatException&) {
    }
    return 0;
}
