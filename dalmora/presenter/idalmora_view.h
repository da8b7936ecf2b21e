// What the administration program's main window offers its presenter: the frame,
// the message dialogs and the properties of the fourteen settings pages.
#pragma once

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "presenter/iview.h"

namespace zozere {

class IDalmoraView : public IView {
public:
    // Tree-book pages, in the order they are added.
    enum Sayfa {
        VERITABANI = 0,
        OPERATORLER,
        BASLIK,
        YONETICI_SIFRESI,
        SIRADAKI_FISNO,
        TARTI_IPTAL,
        TARTI_KACIRMA,
        YAZICI,
        INDIKATOR,
        INDIKATOR_ARAMA,
        FIS_FORMATI,
        GIRIS_FIS_FORMATI,
        CIKIS_FIS_FORMATI,
        BILGI_AKTARMA,
        SAYFA_SAYISI
    };

    // Header page row: text, wide, condensed.
    using BaslikSatiri = std::tuple<std::string, bool, bool>;

    // Page 0, Database.
    virtual void setVeritabani(const std::string& text) = 0;

    // Page 1, Operators.
    virtual void operatorEkle(const std::string& no, const std::string& ad,
                              const std::string& birinciTartiSilebilir) = 0;
    virtual void tumOperatorleriSil() = 0;

    // Page 2, Header.
    virtual void satirEkle(const std::string& text, bool genis, bool dar) = 0;
    virtual void satirSil() = 0;
    virtual void tumSatirlariSil() = 0;
    // The Header page takes the focus (after its own Add Line / Delete Line).
    virtual void baslikOdakla() = 0;
    virtual std::vector<BaslikSatiri> satirlar() const = 0;

    // Page 3, Administrator Password.
    virtual std::string yoneticiSifresi() const = 0;
    virtual void setYoneticiSifresi(const std::string& s) = 0;
    virtual std::string yoneticiSifresiTekrar() const = 0;
    virtual void setYoneticiSifresiTekrar(const std::string& s) = 0;

    // Page 4, Ticket Number.
    virtual int siradakiFisno() const = 0;
    virtual void setSiradakiFisno(int n) = 0;

    // Page 5, Cancel Weighing.
    virtual std::string hafizaNo() const = 0;

    // Page 6, Unsaved Weighings.
    virtual bool tartiKacirmaAktif() const = 0;
    virtual void setTartiKacirmaAktif(bool a) = 0;
    virtual long long belirleyiciAgirlik() const = 0;
    virtual void setBelirleyiciAgirlik(long long deger) = 0;
    virtual void setBelirleyiciAgirlikBirim(const std::string& birim) = 0;
    virtual void supheliDurumEkle(const std::string& tarih, const std::string& op,
                                  const std::string& gozlenenMaxAgirlik, const std::string& aciklama) = 0;
    virtual void tumSupheliDurumlariSil() = 0;

    // Page 7, Printer.
    virtual std::string fisYazicisi() const = 0;
    virtual void setFisYazicisi(const std::string& etiket) = 0;
    virtual std::string raporYazicisi() const = 0;
    virtual void setRaporYazicisi(const std::string& etiket) = 0;
    virtual std::string epsonPort() const = 0;
    virtual void setEpsonPort(const std::string& port) = 0;
    virtual void setEpsonPortlar(const std::vector<std::string>& portlar) = 0;
    virtual std::string epsonKagitBoyu() const = 0;
    virtual void setEpsonKagitBoyu(const std::string& boy) = 0;
    virtual void setEpsonKagitBoylari(const std::vector<std::string>& boylar) = 0;

    // Page 8, Indicator.
    virtual void indikatorEkle(const std::string& i, const std::string& ad, const std::string& takmaIsim) = 0;
    virtual void tumIndikatorleriSil() = 0;

    // Page 9, Indicator Search.
    virtual bool surekliIndikatorAra() const = 0;
    virtual void setSurekliIndikatorAra(bool a) = 0;
    virtual std::vector<std::string> indikatorAranmayacakAdresler() const = 0;
    virtual void setIndikatorAranmayacakAdresler(const std::vector<std::string>& a) = 0;
    virtual std::vector<std::string> indikatorAranacakAdresler() const = 0;
    virtual void setIndikatorAranacakAdresler(const std::vector<std::string>& a) = 0;
    virtual std::vector<std::string> indikatorAranmayacakSeciliAdresler() const = 0;
    virtual std::vector<std::string> indikatorAranacakSeciliAdresler() const = 0;
    virtual void indikatorAranmayacakAdresEkle(const std::string& adres) = 0;
    virtual void indikatorAranmayacakAdresCikar(const std::string& adres) = 0;
    virtual void indikatorAranacakAdresEkle(const std::string& adres) = 0;
    virtual void indikatorAranacakAdresCikar(const std::string& adres) = 0;

    // Page 10, Ticket Format variables.
    virtual void degiskenEkle(const std::string& ad, const std::string& deger) = 0;
    virtual void tumDegiskenleriSil() = 0;
    virtual void degiskenCikar(int i) = 0;

    // Pages 11 and 12, the two templates.
    virtual std::string girisTartiFisiFormati() const = 0;
    virtual void setGirisTartiFisiFormati(const std::string& s) = 0;
    virtual std::string cikisTartiFisiFormati() const = 0;
    virtual void setCikisTartiFisiFormati(const std::string& s) = 0;

    // Page 13: the exports' save dialogs, proposing `file`; the chosen path, or
    // empty when cancelled.
    virtual std::string exportDbYolGetir(const std::string& file, const std::string& ext) = 0;
    virtual std::string exportCfgYolGetir(const std::string& file, const std::string& ext) = 0;
    virtual std::string exportFisFormatYolGetir(const std::string& file, const std::string& ext) = 0;
};

}  // namespace zozere
