// Weight texts and plates from arbitrary bytes: only NotValidAgirlikException may
// escape, a read weight survives a round trip through its text form, and plate
// normalisation is idempotent.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "agirlik.h"
#include "plaka.h"
#include "zozereexception.h"

using namespace zozere;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    util::setTaksimat(std::nullopt);
    try {
        Agirlik a = Agirlik::fromString(text);
        Agirlik back = Agirlik::fromString(a.str());
        if (!(back == a))
            std::abort();
    } catch (const NotValidAgirlikException&) {
    }
    util::setTaksimat(Agirlik::withoutDivision(1, "kg", size % 6));
    try {
        Agirlik a = Agirlik::fromString(text, true);
        if (!a.uyumlumu(*util::TAKSIMAT()) || a.deger() < Agirlik::MIN_DEGER)
            std::abort();
    } catch (const NotValidAgirlikException&) {
    }
    Plaka p(text);
    if (Plaka(p.ad()).ad() != p.ad())
        std::abort();
    try {
        p.validate();
    } catch (const NotValidPlakaException&) {
    }
    return 0;
}
