// Baykon indicators at 9600, 19200 or 38400 baud, read in continuous output
// or, when they send nothing unasked, polled. Zero and tare in both modes.
#pragma once

#include "indikator.h"
#include "indikator_baykon_codec.h"

namespace zozere {

class BaykonIndikator : public Indikator {
public:
    // The pause between polled exchanges; continuous output has none.
    static constexpr double SORGU_ARALIGI = 0.1;
    // The wait for each byte of a continuous frame.
    static constexpr double BAYT_SURESI = 0.3;

    BaykonIndikator();
    ~BaykonIndikator() override;

    bool ara() override;

protected:
    void _sifirla() override;
    void _daraAl() override;
    void _daraSil() override;
    IndikatorStatus _getStatus() override { return *_durumOku(); }
    std::shared_ptr<const IndikatorStatus> _durumOku() override;
    // Polled mode keeps no weighing of its own: a fresh reading, when weighable.
    IndikatorKayit _kaydet() override;
    std::unique_ptr<Indikator> yeni() const override { return std::make_unique<BaykonIndikator>(); }
    virtual double sorguAraligi() const { return SORGU_ARALIGI; }

private:
    // The mode and the pause that goes with it.
    void modSec(bool surekli);
    void komut(char surekli, std::string_view sorgu);
    std::shared_ptr<const IndikatorStatus> surekliOku();
    IndikatorStatus sorguOku();

    // Continuous output: the collector, and the last frame decoded (with its
    // checksum) and the reading it gave: a steady scale sends the same frame
    // over and over, and that reading depends on its bytes alone. Only touched
    // within an exchange.
    codec::baykon::Toplayici toplayici_;
    std::string sonCerceve_;
    std::shared_ptr<const IndikatorStatus> sonDurum_;
    std::optional<Agirlik> sonTaksimat_;
};

}  // namespace zozere
