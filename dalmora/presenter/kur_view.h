// What the setup wizard's presenter asks of its window: the eleven pages'
// fields, the page links and the search list of page 2.
#pragma once

#include <string>
#include <vector>

#include "dalmora/presenter/indikatorarama.h"
#include "presenter/iview.h"

namespace zozere {

// The ten check boxes of page 8, in page order.
struct Sayfa8Secimi {
    bool tartilar = true;
    bool plakalar = true;
    bool operatorler = true;
    bool kodAlanlar = true;
    bool kodAlanDegerleri = true;
    bool yoneticiSifresi = true;
    bool baslik = true;
    bool siradakiFisNo = true;
    bool sabitDaralar = true;
    bool tartiKacirma = true;
};

class IKurView : public IView, public IIndikatorListesi {
public:
    static constexpr int SAYFA_SAYISI = 11;
    static constexpr int YOK = -1;  // no page

    // Runs the wizard from page 0 (start of IView); then finished() tells how it ended.
    virtual bool finished() const = 0;

    // The page Next leads to from `sayfa`, and the page Back leads to (YOK: none).
    virtual void setSonraki(int sayfa, int sonraki) = 0;
    virtual void setOnceki(int sayfa, int onceki) = 0;

    // Page 0.
    virtual void setHosgeldin(const std::string& metin) = 0;
    // Page 1: "Make a new setup" selected.
    virtual bool sayfa1Yeni() = 0;
    // Page 3.
    virtual std::string sifre() = 0;
    virtual std::string sifreTekrar() = 0;
    virtual void sifreleriTemizle() = 0;
    // Page 4: the row length limit, the row limit and the starting rows.
    virtual void initKodAlanlar(int uzunluk, int satirSayisi, const std::vector<std::string>& satirlar) = 0;
    virtual std::vector<std::string> kodAlanlar() = 0;
    // Pages 6, 7, 9: "Yes" selected.
    virtual bool sayfa6Evet() = 0;
    virtual bool sayfa7Evet() = 0;
    virtual bool sayfa9Evet() = 0;
    // Page 8.
    virtual std::string sayfa8Dosya() = 0;
    virtual Sayfa8Secimi sayfa8Secimi() = 0;
    // Page 10.
    virtual std::string sayfa10Dosya() = 0;
    virtual bool sayfa10YaziciSecenekleri() = 0;
    virtual bool sayfa10IndikatorSecenekleri() = 0;
};

}  // namespace zozere
