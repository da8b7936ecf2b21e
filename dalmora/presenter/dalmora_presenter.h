// The administration program's main presenter: start-up, login, the working
// copies of everything the settings pages edit, change detection and the save.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dalmora/presenter/idalmora_view.h"
#include "model/cifttarti.h"
#include "model/databasebilgi.h"
#include "model/fisbaslik.h"
#include "model/fisformat.h"
#include "model/kod.h"
#include "model/kodalan.h"
#include "model/koperator.h"
#include "model/plaka.h"
#include "model/sabitdara.h"
#include "model/secenekler.h"
#include "model/tartikacirma.h"
#include "presenter/presenter.h"

namespace zozere {

class Database;
class DbImportPresenter;

// Printer kind labels of the Printer page (fixed texts, not translated).
inline constexpr const char* YAZICI_KULLANILMIYOR = "--KULLANILMIYOR--";
inline constexpr const char* YAZICI_SISTEM_ESCP = "DOT-MATRIX/TERMAL YAZICI";
inline constexpr const char* YAZICI_HTML = "LAZER/INKJET/PDF YAZICI";

class DalmoraPresenter : public Presenter {
public:
    // What the setup wizard reports: finished, and whether it set a new
    // administrator password.
    struct KurulumSonucu {
        bool bitti = false;
        bool yeniYoneticiSifresi = false;
    };
    using KurulumCalistirici = std::function<KurulumSonucu()>;
    // Replaces how the wizard runs (tests); an empty function restores the default.
    static void setKurulumCalistirici(KurulumCalistirici k);
    // The clock of trial weighings; an empty function restores the system clock.
    static void setSaat(std::function<DateTime()> saat);
    static DateTime simdi();
    // How the About dialog opens (installed by the view layer).
    static void setHakkindaGosterici(std::function<void(Presenter&)> gosterici);

    // Runs the program; returns when it is over (read exitStatus()).
    DalmoraPresenter();
    ~DalmoraPresenter() override;

    int exitStatus() const noexcept { return exitStatus_; }
    IDalmoraView* view() const noexcept { return view_; }
    wxWindow* window() const override;

    // --- load, fill, change detection, save ---
    void initData(Database& db);
    void initView();
    void siradakiFisNoGoster();
    void operatorleriGuncelle();
    void baslikGuncelle();
    void veritabaniGuncelle();
    void indikatorSecenekleriGuncelle();
    void yaziciSecenekleriGuncelle();
    void tartiKacirmaGuncelle();
    void fisFormatGuncelle();

    std::shared_ptr<YaziciSecenekleri> viewDanYaziciSecenekleriGetir();
    std::shared_ptr<IndikatorSecenekleri> viewDanIndikatorSecenekleriGetir();
    std::shared_ptr<FisBaslik> viewDanFisBaslikGetir();
    std::shared_ptr<FisFormat> viewDanFisFormatGetir();
    TartiKacirmaKontrol viewDanTartiKacirmaKontrolGetir();

    bool databaseDegisti();
    bool degistimi();
    // False when Cancel on its please-wait dialog stopped it before the
    // database was written (nothing written then).
    bool kaydet();
    void ayarlariKaydet();
    void close();
    void hakkindaGoster();
    void klavuzGoster();

    // The weighing the trial tickets print (never stored).
    CiftTarti denemeTartisi() const;
    // The sorted, not soft-deleted operators the Operators page shows.
    std::vector<KOperator*> silinmemisOperatorler();

    // --- page 0 to page 6 commands ---
    void kodDuzenle();
    void tartiDuzenle();
    void operatorEkle();
    void operatorSil(std::optional<int> i);
    void tumOperatorleriSil();
    void operatorSifreDegistir(std::optional<int> i);
    void operatorDuzenle(std::optional<int> i);
    void satirEkle();
    void satirSil();
    void yoneticiSifresiDegistir();
    void tartiIptalEt();
    void tumBirinciSil();
    void tumTamamlanmisSil();
    void tumSil();
    void tumSupheliDurumlariSil();
    void supheliDurumGoster(std::optional<int> i);

    // --- page 8 to page 12 commands ---
    void indikatorDegistir();
    void indikatorDuzenle(std::optional<int> i);
    void indikatorAranacakAdresEkle();
    void indikatorAranacakAdresCikar();
    void degiskenEkle();
    void degiskenCikar(std::optional<int> i);
    void degiskenDuzenle(std::optional<int> i);
    void varsayilanDegiskenler();
    void girisFisiVarsayilanFormat();
    void girisFisiVarsayilanFormatA5();
    void cikisFisiVarsayilanFormat();
    void cikisFisiVarsayilanFormatA5();
    void girisDenemeFisiYazdir();
    void cikisDenemeFisiYazdir();

    // --- page 13: imports and exports ---
    void importDb();
    void importCfg();
    void importFisFormat();
    void exportDb();
    void exportCfg();
    void exportFisFormat();
    // Day_month_year_hours_minutes of now, for export file names.
    static std::string getNormalizedTarihSaat();

    // --- working state (the import dialogs change it) ---
    std::map<std::string, KOperator> kOperatorler;
    DatabaseBilgi databaseBilgi;
    FisBaslik fisBaslik;
    std::vector<KodAlan> kodAlanlar;
    std::map<std::string, SabitDara> sabitDaralar;
    long long girisCikisTartiSayisi = 0;
    std::map<std::string, SabitDara> degisenSabitDaralar;
    std::map<std::string, SabitDara> eklenenSabitDaralar;
    // The administrator's choice at the import: overwrite stored constant tares.
    bool sabitDaralarUzerineYaz = false;
    std::optional<std::vector<Plaka>> importedPlakalar;
    std::optional<std::vector<std::vector<Kod>>> importedKodlar;
    bool kOperatorlerDegisti = false;
    bool databaseBilgiDegisti = false;
    bool sabitDaralarDegisti = false;
    bool tartiKacirmalarDegisti = false;
    std::shared_ptr<YaziciSecenekleri> yaziciSecenekleri;
    std::shared_ptr<IndikatorSecenekleri> indikatorSecenekleri;
    TartiKacirmaKontrol tartiKacirmaKontrol;
    std::vector<TartiKacirma> tartiKacirmalar;
    // The records as loaded or last saved: the save writes only the difference.
    std::vector<TartiKacirma> kaydedilenTartiKacirmalar;
    FisFormat fisFormat;

private:
    void calistir();
    // The main window, made on first use.
    IDalmoraView& anaPencere();
    bool girisYap();
    bool kaydetVeritabani();
    // When `degisti` finds changes, asks `soru` and saves on Yes. False on Cancel,
    // or when the check or the save failed (its error shown).
    bool onceKaydet(bool (DalmoraPresenter::*degisti)(), const std::string& soru);
    void fisFormatiSinama();
    static std::string yaziciEtiketi(const Printer* p);
    void varsayilanFormat(bool cikis, bool a5);
    void denemeFisiYazdir(bool cikis);
    void dbImportBirlestir(DbImportPresenter& d);
    // The save dialog's answer with the extension appended; empty to stop, also
    // after refusing a path that is one of `korunan` under any spelling.
    std::string exportYolu(std::string yol, const std::string& ext,
                           const std::vector<std::filesystem::path>& korunan);

    IDalmoraView* view_ = nullptr;
    int exitStatus_ = 0;
    bool bitti_ = false;
};

}  // namespace zozere
