// The Information Import/Export page: three imports into the working copies and
// three exports to files the administrator names.
#include <algorithm>
#include <filesystem>
#include <iterator>
#include <set>

#include "dalmora/presenter/aktarma_presenter.h"
#include "dalmora/presenter/dalmora_presenter.h"
#include "model/database.h"
#include "model/fisformat.h"
#include "model/log.h"
#include "model/secenekler.h"
#include "model/translation.h"
#include "model/util.h"
#include "model/zozereapp.h"
#include "model/zozereexception.h"
#include "presenter/uitrace.h"

namespace zozere {

namespace fs = std::filesystem;

namespace {

bool sonuylaBiter(const std::string& s, const std::string& son)
{
    return s.size() >= son.size() && s.compare(s.size() - son.size(), son.size(), son) == 0;
}

// The same file however its path is spelt: by identity when both exist, else
// by the absolute path with links resolved as far as they exist.
bool ayniDosya(const fs::path& a, const fs::path& b)
{
    std::error_code ec;
    if (fs::exists(a, ec) && fs::exists(b, ec)) {
        bool ayni = fs::equivalent(a, b, ec);
        return !ec && ayni;
    }
    auto duz = [](const fs::path& p) {
        std::error_code e;
        fs::path c = fs::weakly_canonical(p, e);
        return e ? fs::absolute(p, e).lexically_normal() : c;
    };
    return duz(a) == duz(b);
}

void disaAktarildi(const char* tur, const std::string& yol)
{
    uitrace::write("export", {{"kind", tur}, {"path", yol}});
}

}  // namespace

std::string DalmoraPresenter::getNormalizedTarihSaat()
{
    std::string s = util::tarihSaatStr(simdi());
    std::replace_if(s.begin(), s.end(), [](char c) { return c == ' ' || c == '/' || c == ':'; }, '_');
    return s;
}

// ---------------------------------------------------------------------------
// Imports

void DalmoraPresenter::importCfg()
{
    // Parts not imported keep what their pages show.
    viewDanIndikatorSecenekleriGetir();
    viewDanYaziciSecenekleriGetir();
    CfgImportPresenter d(*this);
    if (!d.result())
        return;
    indikatorSecenekleriGuncelle();
    yaziciSecenekleriGuncelle();
    view_->showInfo(_("Program options have been imported successfully."));
}

void DalmoraPresenter::importFisFormat()
{
    viewDanFisFormatGetir();
    FisFormatImportPresenter d(*this);
    if (!d.result())
        return;
    fisFormatGuncelle();
    view_->showInfo(_("Ticket format has been imported successfully."));
}

void DalmoraPresenter::importDb()
{
    // The dialog reads the source and works out what is new to the pending
    // plates and codes behind one please-wait dialog; the working copies change
    // only once it has closed with all of it known, and not at all after Cancel.
    DbImportPresenter d(*this, kodAlanlar, sabitDaralar, importedPlakalar, importedKodlar);
    if (!d.result())
        return;
    dbImportBirlestir(d);
    view_->showInfo(_("Information has been imported successfully."));
}

void DalmoraPresenter::dbImportBirlestir(DbImportPresenter& d)
{
    if (d.plakalar) {
        if (!importedPlakalar)
            importedPlakalar.emplace();
        if (importedPlakalar->empty())
            *importedPlakalar = std::move(*d.plakalar);
        else
            importedPlakalar->insert(importedPlakalar->end(), std::make_move_iterator(d.plakalar->begin()),
                                     std::make_move_iterator(d.plakalar->end()));
    }

    // A name of the source that is deleted here comes back with this
    // installation's password and right; an active one stays as it is.
    auto yoksaSilinmisEkle = [this](const std::optional<KOperator>& op) {
        if (!op || kOperatorler.count(op->str()))
            return;
        KOperator yeni = *op;
        yeni.setSilindi(true);
        kOperatorler.emplace(yeni.str(), yeni);
        kOperatorlerDegisti = true;
    };
    bool operatorlerDegisti = false;
    if (d.operatorler && !d.operatorler->empty()) {
        for (const KOperator& op : *d.operatorler) {
            if (op.silindi().value_or(false))
                continue;
            auto it = kOperatorler.find(op.str());
            if (it == kOperatorler.end()) {
                KOperator yeni = op;
                yeni.setSilindi(false);
                kOperatorler.emplace(yeni.str(), yeni);
                operatorlerDegisti = true;
            } else if (it->second.silindi().value_or(false)) {
                it->second.setSilindi(false);
                operatorlerDegisti = true;
            }
        }
        if (operatorlerDegisti)
            kOperatorlerDegisti = true;
    }

    if (d.kodlar) {
        if (!importedKodlar) {
            importedKodlar = std::move(*d.kodlar);
        } else {
            importedKodlar->resize(std::max(importedKodlar->size(), d.kodlar->size()));
            for (std::size_t i = 0; i < d.kodlar->size(); ++i) {
                std::vector<Kod>& bekleyen = (*importedKodlar)[i];
                std::vector<Kod>& gelen = (*d.kodlar)[i];
                bekleyen.insert(bekleyen.end(), std::make_move_iterator(gelen.begin()),
                                std::make_move_iterator(gelen.end()));
            }
        }
    }

    if (d.yoneticiSifresi) {
        databaseBilgi.setYoneticiSifresi(*d.yoneticiSifresi);
        databaseBilgiDegisti = true;
    }
    if (d.baslik) {
        FisBaslik::setInstance(d.baslik->kopyala());
        baslikGuncelle();
    }
    // Checked against the page's limits when it was read.
    if (d.siradakiFisNo)
        view_->setSiradakiFisno(static_cast<int>(*d.siradakiFisNo));

    if (d.importedSabitDaralar && !d.importedSabitDaralar->empty()) {
        std::vector<const SabitDara*> katilan;
        for (const auto& [plaka, s] : d.degisenSabitDaralar)
            if (degisenSabitDaralar.emplace(plaka, s).second)
                katilan.push_back(&s);
        for (const auto& [plaka, s] : d.eklenenSabitDaralar)
            if (eklenenSabitDaralar.emplace(plaka, s).second)
                katilan.push_back(&s);
        // The save stores an operator before the constant tare that names it.
        for (const SabitDara* s : katilan)
            if (s->tekTarti())
                yoksaSilinmisEkle(s->tekTarti()->kOperator());
        if (d.eskiSabitDaralariKoru == false)
            sabitDaralarUzerineYaz = true;
        sabitDaralarDegisti = true;
    }

    if (d.importedTartiKacirmaKontrol) {
        tartiKacirmaKontrol = *d.importedTartiKacirmaKontrol;
        if (d.importedTartiKacirmalar)
            for (const TartiKacirma& t : *d.importedTartiKacirmalar) {
                yoksaSilinmisEkle(t.kOperator());
                tartiKacirmalar.push_back(t);
            }
        tartiKacirmalarDegisti = true;
        tartiKacirmaGuncelle();
    }

    if (kOperatorlerDegisti)
        operatorleriGuncelle();
}

// ---------------------------------------------------------------------------
// Exports

std::string DalmoraPresenter::exportYolu(std::string yol, const std::string& ext,
                                         const std::vector<std::filesystem::path>& korunan)
{
    if (yol.empty())
        return yol;
    const bool ekle = !sonuylaBiter(yol, ext);
    if (ekle)
        yol += ext;
    // An export never replaces the installation's own files.
    for (const fs::path& k : korunan)
        if (ayniDosya(fs::path(yol), k)) {
            logInfo("Kurulum dosyasının üzerine dışa aktarılmaz: " + yol);
            view_->showError(format(_("%s is one of the program's own files. Please choose another file."), yol));
            return {};
        }
    if (!ekle)
        return yol;
    // The dialog asked about the name it was given; the final name is asked here.
    std::error_code ec;
    if (fs::exists(fs::path(yol), ec) &&
        !view_->showYesNo(format(_("%s already exists.\nDo you want to replace it?"), yol)))
        return {};
    return yol;
}

void DalmoraPresenter::exportDb()
{
    if (!onceKaydet(&DalmoraPresenter::databaseDegisti, _("Do you want to save changes before exporting database?")))
        return;
    const std::string ad = std::string(Database::FILE_BASE) + "_" + getNormalizedTarihSaat() + Database::FILE_EXT;
    std::string yol = view_->exportDbYolGetir(ad, Database::FILE_EXT);
    if (yol.empty())
        return;
    logInfo(format("Kopyalanacak dosya : %s", yol));
    yol = exportYolu(yol, Database::FILE_EXT, {Database::PATH(), ZozereConfig::PATH(), FisFormat::PATH()});
    if (yol.empty())
        return;
    try {
        Database::getInstance().yedekle(yol);
    } catch (const std::exception& e) {
        reportError(*view_, e);
        return;
    }
    disaAktarildi("database", yol);
    view_->showInfo(_("Database has been exported successfully."));
}

void DalmoraPresenter::exportCfg()
{
    const std::string ad =
        std::string(ZozereConfig::FILE_BASE) + "_" + getNormalizedTarihSaat() + ZozereConfig::FILE_EXT;
    std::string yol = exportYolu(view_->exportCfgYolGetir(ad, ZozereConfig::FILE_EXT), ZozereConfig::FILE_EXT,
                                 {Database::PATH(), ZozereConfig::PATH(), FisFormat::PATH()});
    if (yol.empty())
        return;
    try {
        // Sections and keys of an existing file that are not written here stay.
        ZozereConfig cfg{fs::path(yol)};
        if (std::shared_ptr<const Language> dil = Translation::getInstance().language())
            dil->cfgYeKaydet(cfg);
        viewDanYaziciSecenekleriGetir()->cfgYeKaydet(cfg);
        viewDanIndikatorSecenekleriGetir()->cfgYeKaydet(cfg);
        cfg.kaydet(ZozereConfig::PATH());
    } catch (const std::exception& e) {
        reportError(*view_, e);
        return;
    }
    disaAktarildi("options", yol);
    view_->showInfo(_("Program options have been exported successfully."));
}

void DalmoraPresenter::exportFisFormat()
{
    std::shared_ptr<FisFormat> f = viewDanFisFormatGetir();
    const std::string ad = std::string(FisFormat::FILE_BASE) + "_" + getNormalizedTarihSaat() + FisFormat::FILE_EXT;
    std::string yol = exportYolu(view_->exportFisFormatYolGetir(ad, FisFormat::FILE_EXT), FisFormat::FILE_EXT,
                                 {Database::PATH(), ZozereConfig::PATH(), FisFormat::PATH()});
    if (yol.empty())
        return;
    try {
        // A copy takes the stamp and checksum; the working format stays as the pages show it.
        FisFormat kopya = f->kopyala();
        kopya.dosyayaKaydet(fs::path(yol), FisFormat::PATH());
    } catch (const std::exception& e) {
        util::logException(e, "Fiş formatı dışa aktarılamadı");
        view_->showError(_("Could not export ticket format file."));
        return;
    }
    disaAktarildi("ticketFormat", yol);
    view_->showInfo(_("Ticket format has been exported successfully."));
}

}  // namespace zozere
