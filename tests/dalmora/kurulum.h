// A complete installation for the administration program's tests: database with
// two code fields, two operators and a two-line header; options file with a
// foreign section; fis.dat. The singletons are forgotten afterwards.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "model/database.h"
#include "model/fisformat.h"
#include "model/indikator_leon.h"
#include "model/secenekler.h"
#include "model/util.h"
#include "model/zozereapp.h"
#include "testenv.h"

namespace zozere::test {

// The administrator password of the test installations.
inline constexpr const char* YONETICI_SIFRESI = "gizli";

inline void tekilleriSifirla()
{
    Database::resetInstance();
    ZozereConfig::resetInstance();
    FisFormat::setInstance(nullptr);
    FisBaslik::setInstance(nullptr);
    YaziciSecenekleri::setInstance(nullptr);
    IndikatorSecenekleri::setInstance(nullptr);
    TartiKacirmaKontrol::setInstance(nullptr);
    util::setTaksimat(std::nullopt);
}

// In the installation that ZOZERE_DIR names.
inline void dalmoraKurulumu()
{
    Database& db = Database::getInstance();
    db.create();
    db.connect();
    db.startTransaction();
    db.insert_DatabaseBilgi(DatabaseBilgi(util::u_checksum(YONETICI_SIFRESI), DateTime::parse("2024-01-01 10:00:00"),
                                          7, ZozereApp::VERSION, Agirlik::fromString("1 kg")));
    db.insert_KodAlan(KodAlan(std::nullopt, "Firma"));
    db.insert_KodAlan(KodAlan(std::nullopt, "Yer"));
    db.insert_FisBaslik(FisBaslik({Satir("ACME KANTAR", true, false), Satir("ANKARA", false, true)}));
    db.insert_TartiKacirmaKontrol(TartiKacirmaKontrol());
    db.insert_KOperator(KOperator("VELI", util::u_checksum("v"), false, false));
    db.insert_KOperator(KOperator("ALI", util::u_checksum("a"), false, true));
    db.commitTransaction();
    db.close();

    ZozereConfig cfg(ZozereConfig::PATH());
    cfg.set("genel", "dil", "en");
    cfg.set("yabanci", "anahtar", "deger");
    IndikatorSecenekleri({std::make_shared<LeonIndikator>()}).cfgYeKaydet(cfg);
    YaziciSecenekleri().cfgYeKaydet(cfg);
    cfg.kaydet();
    FisFormat().dosyayaKaydet();
    tekilleriSifirla();
}

// dalmoraKurulumu in the installation at `root`, for a program the test starts:
// with `yaziciPortu`, the ticket printer on that port; `ekle` adds to it first.
// ZOZERE_DIR is as it was afterwards.
inline void dalmoraKurulumuYap(const std::filesystem::path& root, const std::string& yaziciPortu = {},
                               const std::function<void()>& ekle = {})
{
    const char* eski = std::getenv("ZOZERE_DIR");
    const std::string saved = eski ? eski : "";
    useInstallationRoot(root);
    dalmoraKurulumu();
    if (!yaziciPortu.empty()) {
        ZozereConfig cfg(ZozereConfig::PATH());
        YaziciSecenekleri y;
        y.setEpsonPort(yaziciPortu);
        y.cfgYeKaydet(cfg);
        cfg.kaydet();
    }
    if (ekle)
        ekle();
    tekilleriSifirla();
    useInstallationRoot(saved);
}

}  // namespace zozere::test
