/*
 * Reads the maker's R310 and Q5 indicators in continuous output. Each status read does three
 * things in order: it drops stale input, feeds bytes to the codec's collector through cerceveOku
 * until a frame is ready, and decodes that frame. A timeout, a broken stream or an undecodable
 * frame is logged and raised as IndikatorException. The R310 caches its last frame and status. The
 * Q5 carries the sign of its last in-range weight from one read to the next.
 */
#include "indikator_fexa.h"

#include "indikator_fexa_codec.h"
#include "log.h"

namespace zozere {

namespace {

// The wait for each byte of a frame.
constexpr double R310_BAYT_SURESI = 0.4;
constexpr double Q5_BAYT_SURESI = 3;

// Reads bytes into `t` until it gives a frame (then in t.cerceve());
// IndikatorException otherwise.
template <typename Oku>
void cerceveOku(codec::SatirToplayici& t, Oku oku)
{
    for (;;) {
        // A negative value means no byte came within the per-byte wait.
        int b = oku();
        if (b < 0) {
            logDebug("Yanıt yok");
            throw IndikatorException();
        }
        switch (t.ekle(static_cast<char>(b))) {
        case Adim::Devam: break;
        case Adim::Cerceve: return;
        case Adim::Hata:
            logDebug("Çerçeve eksik");
            throw IndikatorException();
        }
    }
}

void cozumHatasi(const Cozum& c, std::string_view frame)
{
    logDebug("Çerçeve çözülemedi (" + c.hata + "): " + hexDump(frame));
    throw IndikatorException();
}

}  // namespace

// ---- R310 ----------------------------------------------------------------------

FEXAR310Indikator::FEXAR310Indikator() : FEXAIndikator("R310") {}

FEXAR310Indikator::~FEXAR310Indikator() { stop(); }

bool FEXAR310Indikator::ara()
{
    setSeriNo({});
    // The callback runs once for each candidate port at 9600 baud. It puts the R310 in continuous
    // mode with no interval, reads one status, and clears the serial number and ceker.
    return araPorts({9600}, [this] {
        setSurekliModda(true);
        setInterval(0);
        getStatus();
        setSeriNo({});
        setCeker(std::nullopt);
    });
}

void FEXAR310Indikator::komutReddet()
{
    // The command is refused in every mode; only the message differs.
    if (surekliModda())
        throw IndikatorException(
            _("This indicator does not support this function in continuous output mode. We "
              "suggest you to use this indicator in terminal mode."));
    throw IndikatorException();
}

void FEXAR310Indikator::sifirla() { komutReddet(); }
void FEXAR310Indikator::daraAl() { komutReddet(); }
void FEXAR310Indikator::daraSil() { komutReddet(); }

IndikatorKayit FEXAR310Indikator::kaydet()
{
    // Storing a reading is allowed only in continuous mode.
    if (!surekliModda())
        throw IndikatorException();
    return Indikator::kaydet();
}

std::shared_ptr<const IndikatorStatus> FEXAR310Indikator::_durumOku()
{
    eskiGirdiyiAt(R310_BAYT_SURESI);
    codec::SatirToplayici t = codec::r310::toplayici();
    cerceveOku(t, [this] { return okuBayt(R310_BAYT_SURESI); });
    std::string_view frame = t.cerceve();
    // Decoding runs only for the first frame or for one whose bytes differ from the last one.
    // Otherwise the same shared status is returned again.
    if (!sonDurum_ || frame != sonCerceve_) {
        Cozum c = codec::r310::coz(frame);
        if (!c)
            cozumHatasi(c, frame);
        // the frame gives tartiYapilabilir: the division plays no part
        auto s = std::make_shared<const IndikatorStatus>(this, std::move(*c.okuma));
        sonCerceve_.assign(frame);
        sonTaksimat_ = std::move(c.taksimat);
        sonDurum_ = std::move(s);
    }
    // The cached division is reapplied on every read, so the installation's division follows each
    // returned status.
    if (sonTaksimat_)
        taksimatGuncelle(*sonTaksimat_);
    return sonDurum_;
}

// ---- Q5 --------------------------------------------------------------------------

FEXAQ5Indikator::FEXAQ5Indikator() : FEXAIndikator("Q7")
{
    setInterval(0);
    setSurekliModda(true);
}

FEXAQ5Indikator::~FEXAQ5Indikator() { stop(); }

bool FEXAQ5Indikator::ara()
{
    enSonAgirlikEksi_ = false;
    return araPorts({9600}, [this] { getStatus(); });
}

IndikatorStatus FEXAQ5Indikator::_getStatus()
{
    try {
        eskiGirdiyiAt(Q5_BAYT_SURESI);
        codec::SatirToplayici t = codec::q5::toplayici();
        cerceveOku(t, [this] { return okuBayt(Q5_BAYT_SURESI); });
        // The codec updates a local copy of the sign. The member takes that copy only after a good
        // decode, and the catch clears the member on any throw.
        bool eksi = enSonAgirlikEksi_;
        // A non-null lastStatus() tells the codec that a reading came before, which matters for
        // the E frame.
        Cozum c = codec::q5::coz(t.cerceve(), lastStatus() != nullptr, eksi);
        if (!c)
            cozumHatasi(c, t.cerceve());
        enSonAgirlikEksi_ = eksi;
        return IndikatorStatus(this, std::move(*c.okuma));
    } catch (...) {
        enSonAgirlikEksi_ = false;
        throw;
    }
}

}  // namespace zozere
