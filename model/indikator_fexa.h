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
    IndikatorStatus _getStatus() override;
    std::unique_ptr<Indikator> yeni() const override { return std::make_unique<FEXAR310Indikator>(); }

private:
    void komutReddet();

    // The last frame decoded and what it gave: a steady scale sends the same
    // frame over and over, and the decoding depends on the bytes alone.
    // Only touched within an exchange.
    std::string sonCerceve_;
    Cozum sonCozum_;
};

class FEXAQ5Indikator : public FEXAIndikator {
public:
    FEXAQ5Indikator();
    ~FEXAQ5Indikator() override;

    bool ara() override;
    void sifirla() override { throw NotSupportedException(); }
    void daraAl() override { throw NotSupportedException(); }
    void daraSil() override { throw NotSupportedException(); }
    IndikatorStatus getStatus() override;

protected:
    IndikatorStatus _getStatus() override;
    std::unique_ptr<Indikator> yeni() const override { return std::make_unique<FEXAQ5Indikator>(); }

private:
    std::atomic<bool> enSonAgirlikEksi_{false};
};

}  // namespace zozere
