// The maker's indicators: R310 and Q5, both read in continuous output at 9600 baud.
#pragma once

#include "indikator.h"

namespace zozere {

class FEXAIndikator : public Indikator {
public:
    explicit FEXAIndikator(std::string model = {}) : Indikator("FEXA", std::move(model)) {}
};

class FEXAR310Indikator : public FEXAIndikator {
public:
    FEXAR310Indikator();
    ~FEXAR310Indikator() override;

    bool ara() override;
    // Refused in continuous mode; an R310 not yet found fails too.
    void sifirla() override;
    void daraAl() override;
    void daraSil() override;
    IndikatorKayit kaydet() override;

protected:
    IndikatorStatus _getStatus() override { return *_durumOku(); }
    std::shared_ptr<const IndikatorStatus> _durumOku() override;
    std::unique_ptr<Indikator> yeni() const override { return std::make_unique<FEXAR310Indikator>(); }

private:
    void komutReddet();

    // The last frame decoded and the reading it gave: a steady scale sends the
    // same frame over and over, and an R310 reading depends on its bytes alone.
    // Only touched within an exchange.
    std::string sonCerceve_;
    std::shared_ptr<const IndikatorStatus> sonDurum_;
    std::optional<Agirlik> sonTaksimat_;
};

class FEXAQ5Indikator : public FEXAIndikator {
public:
    FEXAQ5Indikator();
    ~FEXAQ5Indikator() override;

    bool ara() override;
    void sifirla() override { throw NotSupportedException(); }
    void daraAl() override { throw NotSupportedException(); }
    void daraSil() override { throw NotSupportedException(); }
protected:
    // On any failure it also forgets the sign of the last reading.
    IndikatorStatus _getStatus() override;
    std::unique_ptr<Indikator> yeni() const override { return std::make_unique<FEXAQ5Indikator>(); }

private:
    std::atomic<bool> enSonAgirlikEksi_{false};
};

}  // namespace zozere
