/*
 * Reads the Leon indicator, which only streams frames, at 2400 baud. Each status read drops stale
 * input, then feeds bytes to the Leon collector until it reports a frame, and decodes it. One
 * undecodable frame in a read is logged and skipped. A second one, a timeout or a broken stream
 * raises IndikatorException.
 */
#include "indikator_leon.h"

#include "indikator_leon_codec.h"
#include "log.h"

namespace zozere {

namespace cl = codec::leon;

LeonIndikator::LeonIndikator() : Indikator(_("Leon"))
{
    setInterval(0);
    setSurekliModda(true);
}

LeonIndikator::~LeonIndikator() { stop(); }

bool LeonIndikator::ara()
{
    return araPorts({2400}, [this] { getStatus(); });
}

IndikatorStatus LeonIndikator::_getStatus()
{
    constexpr double BAYT_SURESI = 0.3;  // the wait for each byte
    eskiGirdiyiAt(BAYT_SURESI);
    cl::Toplayici t;
    bool birHata = false;
    for (;;) {
        int b = okuBayt(BAYT_SURESI);
        if (b < 0) {
            logDebug("Yanıt yok");
            throw IndikatorException();
        }
        Adim a = t.ekle(static_cast<char>(b));
        if (a == Adim::Hata) {
            logDebug("Çerçeve eksik");
            throw IndikatorException();
        }
        if (a != Adim::Cerceve)
            continue;
        Cozum c = cl::coz(t.cerceve());
        if (c)
            return IndikatorStatus(this, std::move(*c.okuma));
        logDebug("Çerçeve çözülemedi (" + c.hata + "): " + hexDump(t.cerceve()));
        // A second undecodable frame in the same read ends the read.
        if (birHata)
            throw IndikatorException();
        birHata = true;
    }
}

}  // namespace zozere
