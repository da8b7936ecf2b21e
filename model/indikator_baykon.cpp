/*
 * Drives a Baykon indicator in one of two modes picked during the search. In continuous mode the
 * device streams frames that are gathered byte by byte. In polled mode each status takes a status
 * exchange and a weight exchange. modSec sets the mode and its pause together, and every exchange
 * branches on surekliModda. In continuous mode the last frame and its shared record are cached, so
 * a steady scale gives back the same record without decoding. Both read paths set the indicator's
 * division, which the weighable rule reads.
 */
#include "indikator_baykon.h"

#include "indikator_baykon_codec.h"
#include "log.h"

namespace zozere {

namespace cb = codec::baykon;

BaykonIndikator::BaykonIndikator() : Indikator("Baykon") {}

BaykonIndikator::~BaykonIndikator() { stop(); }

bool BaykonIndikator::ara()
{
    // The probe tries continuous output first. Any other failure falls back to polling on the same
    // port and baud rate, and a failure there propagates so araPorts moves on.
    return araPorts({9600, 19200, 38400}, [this] {
        modSec(true);
        try {
            getStatus();
            return;
        } catch (const InterruptException&) {
            throw;
        } catch (const StopException&) {
            throw;
        } catch (const std::exception& e) {
            util::logException(e, "Sürekli mod yok, sorgu deneniyor");
        }
        modSec(false);
        getStatus();
    });
}

void BaykonIndikator::modSec(bool surekli)
{
    setSurekliModda(surekli);
    // continuous output is read as fast as it comes
    setInterval(surekli ? 0 : sorguAraligi());
}

IndikatorKayit BaykonIndikator::_kaydet()
{
    // Takes a fresh polled reading and refuses one that is not weighable or has no weight. The
    // record has no number and is stamped with the time of reading.
    IndikatorStatus s = sorguOku();
    if (!s.tartiYapilabilir || !s.agirlik)
        throw TartiYapmayaElverisliDegilException();
    return IndikatorKayit{this, std::nullopt, s.agirlik, DateTime::now()};
}

void BaykonIndikator::komut(char surekli, std::string_view sorgu)
{
    // While streaming, a command is one letter and no reply is read. A polled command gets a
    // 16-byte reply that is only read and logged, never decoded.
    if (surekliModda()) {
        yaz(std::string_view(&surekli, 1));
        return;
    }
    yaz(sorgu);
    std::string answer = oku(cb::KOMUT_CEVABI, 0.3);
    if (logEnabled(LogLevel::Debug))
        logDebug("Komut cevabı: " + hexDump(answer));
}

void BaykonIndikator::_sifirla() { komut('Z', cb::SIFIRLA); }
void BaykonIndikator::_daraAl() { komut('T', cb::DARA_AL); }
void BaykonIndikator::_daraSil() { komut('C', cb::DARA_SIL); }

std::shared_ptr<const IndikatorStatus> BaykonIndikator::_durumOku()
{
    if (surekliModda())
        return surekliOku();
    return std::make_shared<const IndikatorStatus>(sorguOku());
}

std::shared_ptr<const IndikatorStatus> BaykonIndikator::surekliOku()
{
    // Drops input older than one byte time so the frame is current. The collector restarts so its
    // skip count covers this read alone.
    eskiGirdiyiAt(BAYT_SURESI);
    cb::Toplayici& t = toplayici_;
    t.bastan();
    for (;;) {
        // Each byte waits up to BAYT_SURESI. A silent line fails the read, and so do more than
        // ATLAMA_SINIRI (36) bytes skipped without a frame.
        int b = okuBayt(BAYT_SURESI);
        if (b < 0) {
            logDebug("Yanıt yok");
            throw IndikatorException();
        }
        Adim a = t.ekle(static_cast<char>(b));
        if (a == Adim::Hata) {
            logDebug("Çerçeve bulunamadı");
            throw IndikatorException();
        }
        if (a == Adim::Cerceve)
            break;
    }
    // The frame is a view into the collector's buffer. The checksum byte follows it, with a short
    // wait.
    const std::string_view frame = t.cerceve();
    const int chk = okuBayt(0.05);
    if (chk < 0) {
        logDebug("Checksum yok: " + hexDump(frame));
        throw IndikatorException();
    }
    // A match needs all 17 bytes and the checksum to be equal. The cached record is then returned
    // unchanged and only the cached division is put back, in case something set another one since.
    const bool ayni = sonDurum_ && sonCerceve_.size() == frame.size() + 1 &&
                      std::string_view(sonCerceve_).substr(0, frame.size()) == frame &&
                      static_cast<unsigned char>(sonCerceve_.back()) == chk;
    if (!ayni) {
        Cozum c = cb::surekliCoz(frame, static_cast<unsigned char>(chk));
        if (!c) {
            logDebug("Çerçeve çözülemedi (" + c.hata + "): " + hexDump(std::string(frame) + char(chk)));
            throw IndikatorException();
        }
        // the weighable rule uses the division the frame gives
        setTaksimat(c.taksimat);
        // The cache is written only after a successful decode, so a bad frame leaves the earlier
        // frame and record in place.
        sonDurum_ = std::make_shared<const IndikatorStatus>(this, std::move(*c.okuma));
        sonCerceve_.assign(frame);
        sonCerceve_.push_back(static_cast<char>(chk));
        sonTaksimat_ = std::move(c.taksimat);
    } else if (sonTaksimat_) {
        taksimatGuncelle(*sonTaksimat_);
    }
    return sonDurum_;
}

IndikatorStatus BaykonIndikator::sorguOku()
{
    // Status comes first, then weight. A status reply that fails its checks ends the read before
    // the weight is asked for.
    yaz(cb::DURUM_ISTEGI);
    std::string r = oku(cb::DURUM_CEVABI, 0.3);
    cb::DurumCozum d = cb::durumCoz(r);
    if (!d.durum) {
        logDebug("Durum cevabı hatalı (" + d.hata + "): " + hexDump(r));
        throw IndikatorException();
    }
    yaz(cb::AGIRLIK_ISTEGI);
    r = oku(cb::AGIRLIK_CEVABI, 0.3);
    cb::AgirlikCozum w = cb::agirlikCoz(r);
    if (!w.sayi) {
        logDebug("Ağırlık cevabı hatalı (" + w.hata + "): " + hexDump(r));
        throw IndikatorException();
    }
    Cozum c = cb::sorguCoz(*d.durum, w.sayi);
    if (!c) {
        logDebug("Ağırlık çözülemedi: " + c.hata);
        throw IndikatorException();
    }
    // Clearing the division makes the weighable rule fall back to the installation's, the unit the
    // polled count is read in. This must come before the status is built.
    setTaksimat(std::nullopt);
    return IndikatorStatus(this, std::move(*c.okuma));
}

}  // namespace zozere
