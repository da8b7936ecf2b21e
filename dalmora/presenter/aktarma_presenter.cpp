/*
 * Runs the OK step of the three import dialogs. Each handler checks the path with yolHatasi,
 * refuses through dosyaReddi and keeps the dialog open on any failure, and changes state or calls
 * bitir only after everything asked for has been read. The database import reads on a worker
 * behind the please-wait dialog. kaynakOku fills the public result members plus an Okunan,
 * validates every record, then drops plates and codes that already wait for the save. oku, back on
 * the GUI thread, shows any message and asks about stored constant tares. temizle clears the
 * result members before each attempt and after a refused one.
 */
#include "dalmora/presenter/aktarma_presenter.h"

#include <filesystem>

#include "dalmora/presenter/aktarma_birlestir.h"
#include "presenter/arkaplan.h"
#include "dalmora/presenter/kayit_denetimi.h"
#include "dalmora/presenter/kur_dosya.h"
#include "model/database.h"
#include "model/fisformat.h"
#include "model/log.h"
#include "model/secenekler.h"
#include "model/translation.h"
#include "model/util.h"
#include "model/zozereapp.h"
#include "model/zozereexception.h"
#include "presenter/viewfactory.h"

namespace zozere {

namespace fs = std::filesystem;

namespace aktarma {

// An empty path gives the translated bosMesaj; N_ only marks the text, and tr translates it here.
// fs::exists is called with an error_code, so a filesystem error does not throw but counts as a
// missing file.
std::optional<std::string> yolHatasi(const std::string& yol, const char* bosMesaj)
{
    if (yol.empty())
        return tr(bosMesaj);
    std::error_code ec;
    if (!fs::exists(fs::path(yol), ec))
        return format(_("File does not exist: %s."), yol);
    return std::nullopt;
}

// Shared by all three dialogs so every refusal ends with the focus on the path field, where the
// user is expected to change something.
void dosyaReddi(IImportView& view, const std::string& mesaj)
{
    view.showError(mesaj);
    view.dosyaOdakla();
}

}  // namespace aktarma

// ---------------------------------------------------------------------------
// Program options

CfgImportPresenter::CfgImportPresenter(Presenter& parent) : DialogPresenter(&parent)
{
    // The view is created before goster so the dialog that is shown already has its view.
    view_ = ViewFactory<ICfgImportView, CfgImportPresenter&>::make(*this);
    goster();
}

void CfgImportPresenter::tamamSecildi()
{
    // A missing view or a dialog already finished ignores further OK presses, for example a second
    // click after bitir.
    if (!view_ || bitti_)
        return;
    const std::string yol = view_->dosya();
    if (auto hata = aktarma::yolHatasi(yol, N_("Please select a program options file."))) {
        aktarma::dosyaReddi(*view_, *hata);
        return;
    }
    const bool yazici = view_->yaziciSecenekleri();
    const bool indikator = view_->indikatorSecenekleri();
    // With neither box ticked the dialog just closes; no file is read and nothing changes.
    if (!yazici && !indikator) {
        close();
        return;
    }
    // Formatted before the try so the catch can show it without touching the path again.
    const std::string gecersiz = format(_("%s is not a valid program options file."), yol);
    std::shared_ptr<IndikatorSecenekleri> ind;
    std::shared_ptr<YaziciSecenekleri> yaz;
    try {
        std::error_code ec;
        const fs::path p(yol);
        // A non-file, a size error or anything over MAX_SECENEK_DOSYASI is refused before parsing,
        // e.g. a 2 MiB file exceeds the 1 MiB limit. The error branch goes through the same catch
        // as a parse failure.
        if (!fs::is_regular_file(p, ec) || fs::file_size(p, ec) > aktarma::MAX_SECENEK_DOSYASI || ec)
            throw std::runtime_error("seçenekler dosyası değil ya da çok büyük: " + yol);
        ZozereConfig cfg(p);
        if (!cfg.ok())
            throw std::runtime_error("seçenekler dosyası okunamadı: " + yol);
        // Both parts must read, whichever is wanted.
        ind = IndikatorSecenekleri::cfgDenGetir(cfg);
        // Both objects are built before either singleton is replaced, so a failure in the second
        // leaves both old instances in place.
        yaz = YaziciSecenekleri::cfgDenGetir(cfg);
    } catch (const std::exception& e) {
        util::logException(e, "Seçenekler dosyası alınamadı");
        aktarma::dosyaReddi(*view_, gecersiz);
        return;
    }
    // Only the ticked part is installed; the other object read is dropped.
    if (indikator)
        IndikatorSecenekleri::setInstance(ind);
    if (yazici)
        YaziciSecenekleri::setInstance(yaz);
    bitir();
}

// ---------------------------------------------------------------------------
// Ticket format

FisFormatImportPresenter::FisFormatImportPresenter(Presenter& parent) : DialogPresenter(&parent)
{
    view_ = ViewFactory<IFisFormatImportView, FisFormatImportPresenter&>::make(*this);
    goster();
}

// Same guard, path check and empty-selection rule as the program options dialog.
void FisFormatImportPresenter::tamamSecildi()
{
    if (!view_ || bitti_)
        return;
    const std::string yol = view_->dosya();
    if (auto hata = aktarma::yolHatasi(yol, N_("Please select a ticket format file."))) {
        aktarma::dosyaReddi(*view_, *hata);
        return;
    }
    const bool giris = view_->girisFisiFormati();
    const bool cikis = view_->cikisFisiFormati();
    const bool degiskenler = view_->degiskenler();
    if (!giris && !cikis && !degiskenler) {
        close();
        return;
    }
    std::optional<FisFormat> okunan;
    try {
        okunan = FisFormat::dosyadanGetir(yol);
    } catch (const FisFormatException& e) {
        util::logException(e, "Fiş format hatası");
        aktarma::dosyaReddi(*view_, e.what());
        return;
    } catch (const std::exception& e) {
        util::logException(e, "Fiş format hatası");
        aktarma::dosyaReddi(*view_, _("Ticket format file is not valid."));
        return;
    }
    // The working format is changed in place, and only its ticked parts are overwritten.
    std::shared_ptr<FisFormat> f = FisFormat::getInstance();
    if (giris)
        f->girisTartiFisiFormati = okunan->girisTartiFisiFormati;
    if (cikis)
        f->cikisTartiFisiFormati = okunan->cikisTartiFisiFormati;
    if (degiskenler) {
        // Variables are replaced as a whole list, each one copied with kopyala, so the working
        // format and okunan share none.
        f->degiskenler.clear();
        for (const TextDegisken& d : okunan->degiskenler)
            f->degiskenler.push_back(d.kopyala());
    }
    bitir();
}

// ---------------------------------------------------------------------------
// Another database

DbImportPresenter::DbImportPresenter(Presenter& parent, const std::vector<KodAlan>& kodAlanlar,
                                     const std::map<std::string, SabitDara>& sabitDaralar,
                                     const std::optional<std::vector<Plaka>>& bekleyenPlakalar,
                                     const std::optional<std::vector<std::vector<Kod>>>& bekleyenKodlar)
    : DialogPresenter(&parent),
      kodAlanlar_(kodAlanlar),
      sabitDaralar_(sabitDaralar),
      bekleyenPlakalar_(bekleyenPlakalar),
      bekleyenKodlar_(bekleyenKodlar)
{
    view_ = ViewFactory<IDbImportView, DbImportPresenter&>::make(*this);
    goster();
}

namespace {
// The reference members of the delegating constructor bind to these namespace-scope empty
// optionals. A temporary would dangle after construction.
const std::optional<std::vector<Plaka>> HIC_PLAKA;
const std::optional<std::vector<std::vector<Kod>>> HIC_KOD;
}  // namespace

DbImportPresenter::DbImportPresenter(Presenter& parent, const std::vector<KodAlan>& kodAlanlar,
                                     const std::map<std::string, SabitDara>& sabitDaralar)
    : DbImportPresenter(parent, kodAlanlar, sabitDaralar, HIC_PLAKA, HIC_KOD)
{
}

// Resets every public result member so a later reader never sees a value from an earlier, refused
// attempt.
void DbImportPresenter::temizle()
{
    plakalar.reset();
    operatorler.reset();
    kodlar.reset();
    yoneticiSifresi.reset();
    baslik.reset();
    siradakiFisNo.reset();
    importedSabitDaralar.reset();
    degisenSabitDaralar.clear();
    eklenenSabitDaralar.clear();
    eskiSabitDaralariKoru.reset();
    importedTartiKacirmaKontrol.reset();
    importedTartiKacirmalar.reset();
}

void DbImportPresenter::tamamSecildi()
{
    if (!view_ || bitti_)
        return;
    const std::string yol = view_->dosya();
    if (auto hata = aktarma::yolHatasi(yol, N_("Please select a database file."))) {
        aktarma::dosyaReddi(*view_, *hata);
        return;
    }
    // Cleared before reading so that items from a previous refused OK cannot mix with this read.
    temizle();
    if (!oku(yol)) {
        // Nothing goes back from a dialog that stays open.
        temizle();
        return;
    }
    bitir();
}

DbImportPresenter::Okunan DbImportPresenter::kaynakOku(const std::string& yol, const Secim& secim,
                                                      const std::stop_token& st)
{
    Okunan sonuc;
    // Cancel is seen between two rows of every table read.
    auto gozcu = [&st](std::size_t) { gui::devamEt(st); };
    // Weights are read in this installation's division; a source whose division
    // differs cannot give its weights.
    try {
        // The file is created only for an older source and is removed whichever way this function
        // leaves.
        kur::GeciciDosya kopya;  // an older file's upgraded copy, removed on every path
        fs::path okunacak(yol);
        bool eski;
        {
            // This first opening only asks whether the file is older; the scope closes the session
            // before the file is copied.
            SQLiteDatabase kaynak(okunacak, Database::Kip::Yabanci);
            DatabaseOturumu oturum(kaynak);
            eski = kaynak.eski();
        }
        // An older file is upgraded on a copy, which keeps the chosen file unchanged. Any failure
        // is rethrown into the outer catch and becomes the invalid-database message.
        if (eski) {
            try {
                kopya.yeniden(kur::geciciKopyaYolu());
                util::dosyaKopyala(okunacak, kopya.yol());
            } catch (const std::exception& e) {
                util::logException(e, "Geçici dosya yaratılamadı");
                throw;
            }
            gui::devamEt(st);
            {
                SQLiteDatabase yukselt(kopya.yol());
                DatabaseOturumu oturum(yukselt);
                yukselt.enSonSurumeDonustur();
            }
            okunacak = kopya.yol();
        }
        gui::devamEt(st);
        SQLiteDatabase kaynak(okunacak, Database::Kip::Yabanci);
        DatabaseOturumu oturum(kaynak);
        const DatabaseBilgi bilgi = kaynak.get_DatabaseBilgi();
        const std::optional<Agirlik> taksimat = util::TAKSIMAT();
        // Not compatible when either side has no division or the two divisions do not match.
        const bool uyumlu = taksimat && bilgi.taksimat() && bilgi.taksimat()->uyumlumu(*taksimat);

        if (secim.plakalar)
            plakalar = kaynak.getAll_Plaka(gozcu);
        gui::devamEt(st);
        if (secim.operatorler)
            operatorler = kaynak.getAll_KOperator();
        if (secim.kodlar) {
            const Translation& t = Translation::getInstance();
            const std::vector<KodAlan> kaynakAlanlar = kaynak.getAll_KodAlan();
            std::vector<std::vector<Kod>> liste;
            // Each local code field gets one list, found by case-insensitive name through
            // Translation::upper. Only the first matching source field is taken. Example: local
            // "Malzeme" and "Firma", source only "MALZEME", gives [its codes, []].
            for (const KodAlan& alan : kodAlanlar_) {
                gui::devamEt(st);
                std::vector<Kod> kodlarim;
                const std::string ad = t.upper(alan.ad().value_or(std::string()));
                for (const KodAlan& k : kaynakAlanlar) {
                    if (t.upper(k.ad().value_or(std::string())) != ad)
                        continue;
                    for (Kod kod : kaynak.getAll_Kod(k, gozcu)) {
                        // Each code is re-pointed to the local field so later steps see this
                        // installation's field.
                        kod.setKodAlan(alan);
                        kodlarim.push_back(std::move(kod));
                    }
                    break;
                }
                liste.push_back(std::move(kodlarim));
            }
            kodlar = std::move(liste);
        }
        gui::devamEt(st);
        if (secim.yoneticiSifresi)
            yoneticiSifresi = bilgi.yoneticiSifresi();
        if (secim.baslik)
            baslik = kaynak.get_FisBaslik();
        if (secim.siradakiFisNo)
            siradakiFisNo = bilgi.siradakiFisNo();
        if (secim.sabitDaralar) {
            // Set only when the box is ticked, so an unticked incompatible part never blocks the
            // import.
            sonuc.daraUyumsuz = !uyumlu;
            if (uyumlu)
                sonuc.daralar = kaynak.getAll_SabitDara(gozcu);
        }
        gui::devamEt(st);
        if (secim.tartiKacirma) {
            sonuc.kacirmaUyumsuz = !uyumlu;
            if (uyumlu) {
                importedTartiKacirmaKontrol = kaynak.get_TartiKacirmaKontrol();
                importedTartiKacirmalar = kaynak.getAll_TartiKacirma(gozcu);
            }
        }
    } catch (const gui::Durduruldu&) {
        // Cancel must reach arkaPlanda as a stop, not become the invalid-file message. This catch
        // therefore has to stay before the std::exception one.
        throw;
    } catch (const std::exception& e) {
        util::logException(e, "Alınacak veritabanı geçersiz");
        sonuc.hata = format(_("%s is not a valid database file."), yol);
        return sonuc;
    }

    // Every record read passes its own checks before anything goes back.
    try {
        if (plakalar)
            for (const Plaka& p : *plakalar) {
                gui::devamEt(st);
                denetim::plaka(p);
            }
        if (operatorler)
            for (const KOperator& o : *operatorler)
                denetim::kOperator(o);
        gui::devamEt(st);
        if (kodlar)
            for (const std::vector<Kod>& alan : *kodlar)
                for (const Kod& k : alan) {
                    gui::devamEt(st);
                    denetim::kod(k);
                }
        gui::devamEt(st);
        // Checked by the ticked box rather than by value, since the source may hold no password at
        // all.
        if (secim.yoneticiSifresi)
            denetim::yoneticiSifresi(yoneticiSifresi);
        if (baslik)
            denetim::fisBaslik(*baslik);
        if (secim.siradakiFisNo)
            denetim::siradakiFisNo(siradakiFisNo);
        for (const SabitDara& s : sonuc.daralar) {
            gui::devamEt(st);
            denetim::sabitDara(s);
        }
        if (importedTartiKacirmaKontrol)
            denetim::tartiKacirmaKontrol(*importedTartiKacirmaKontrol);
        if (importedTartiKacirmalar)
            for (const TartiKacirma& t : *importedTartiKacirmalar) {
                gui::devamEt(st);
                denetim::tartiKacirma(t);
            }
    } catch (const ZozereException& e) {
        // Only ZozereException from the checks becomes a refusal message; other exceptions leave
        // kaynakOku and are reported by oku.
        logError("Alınacak kayıt geçersiz: " + e.message());
        sonuc.hata = denetim::reddi(yol, e.message());
        return sonuc;
    }

    // Only what does not wait for the save yet goes back.
    aktarma::Eklenecekler yeni =
        aktarma::eklenecekler(bekleyenPlakalar_, bekleyenKodlar_, std::move(plakalar), std::move(kodlar), st);
    plakalar = std::move(yeni.plakalar);
    kodlar = std::move(yeni.kodlar);
    return sonuc;
}

bool DbImportPresenter::oku(const std::string& yol)
{
    // The boxes are read on the GUI thread before the worker starts, so the worker never touches
    // the view.
    Secim secim;
    secim.plakalar = view_->plakalar();
    secim.operatorler = view_->operatorler();
    secim.kodlar = view_->kodAlanDegerleri();
    secim.yoneticiSifresi = view_->yoneticiSifresi();
    secim.baslik = view_->baslik();
    secim.siradakiFisNo = view_->siradakiFisNo();
    secim.sabitDaralar = view_->sabitDaralar();
    secim.tartiKacirma = view_->tartiKacirma();

    // The file is read behind the please-wait dialog; what it says is shown after.
    Okunan okunan;
    try {
        // The lambda captures by reference and assigns okunan on the worker; okunan is read only
        // after arkaPlanda returns.
        const gui::ArkaPlanSonu son =
            gui::arkaPlanda(*view_, _("Importing information. Please wait..."),
                            [&](std::stop_token st) { okunan = kaynakOku(yol, secim, st); }, gui::Bekleme::Hemen);
        // After Cancel the members may be partly filled; tamamSecildi clears them because this
        // returns false.
        if (son == gui::ArkaPlanSonu::Iptal) {
            logInfo("Veritabanı okuma iptal edildi: " + yol);
            return false;
        }
    } catch (const std::exception& e) {
        // Reaches here for exceptions kaynakOku does not turn into hata. The dialog stays open
        // with the focus on the path.
        reportError(*view_, e);
        view_->dosyaOdakla();
        return false;
    }
    if (okunan.hata) {
        aktarma::dosyaReddi(*view_, *okunan.hata);
        return false;
    }
    const bool daraSec = secim.sabitDaralar;
    const bool daraUyumsuz = okunan.daraUyumsuz;
    const bool kacirmaUyumsuz = okunan.kacirmaUyumsuz;
    std::vector<SabitDara>& daralar = okunan.daralar;

    // The whole import is refused, not just the tares, and the focus goes to the box the user
    // should untick.
    if (daraUyumsuz) {
        view_->showError(_("The database you import is not compatible with your database. So you cannot import "
                           "constant tares."));
        view_->sabitDaralarOdakla();
        return false;
    }
    if (kacirmaUyumsuz) {
        view_->showError(_("The database you import is not compatible with your database. So you cannot import "
                           "unsaved weighings settings."));
        view_->tartiKacirmaOdakla();
        return false;
    }
    if (daraSec) {
        // Tares without a plate are skipped, and the rest are keyed by plate text. A plate already
        // stored goes to degisen, any other to eklenen. insert_or_assign lets a later source row
        // with the same plate replace the earlier one.
        for (SabitDara& s : daralar) {
            if (!s.plaka())
                continue;
            const std::string plaka = s.plaka()->str();
            (sabitDaralar_.count(plaka) ? degisenSabitDaralar : eklenenSabitDaralar).insert_or_assign(plaka, s);
        }
        importedSabitDaralar = std::move(daralar);
        if (!degisenSabitDaralar.empty()) {
            // No answer (Cancel) keeps the dialog open. Yes empties degisen so stored tares stay,
            // while No leaves degisen to overwrite them.
            eskiSabitDaralariKoru = view_->showYesNoCancel(
                _("There are constant tares that you try to import but are already in your database. Do you want "
                  "to keep old constant tares? If you say Yes here, only constant tares that are not in your "
                  "database will be imported. If you say No here, your old constant tares will be overwritten."));
            if (!eskiSabitDaralariKoru)
                return false;
            if (*eskiSabitDaralariKoru)
                degisenSabitDaralar.clear();
        }
    }
    return true;
}

}  // namespace zozere
