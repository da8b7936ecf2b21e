// The finishing of the setup wizard: writes the database, the options file and
// the ticket-format file from the wizard's state. A database is always built
// beside the standard file and put in its place after its last commit, so a
// failing attempt leaves what was there before.
#include <algorithm>
#include <set>
#include <span>
#include <stop_token>

#include "dalmora/presenter/kur_dosya.h"
#include "dalmora/presenter/kur_presenter.h"
#include "model/database.h"
#include "model/fisbaslik.h"
#include "model/log.h"
#include "model/secenekler.h"
#include "model/tartikacirma.h"
#include "model/translation.h"
#include "model/util.h"
#include "model/zozereapp.h"
#include "presenter/arkaplan.h"

namespace zozere {

namespace fs = std::filesystem;

namespace {

// The user's text of a failure: a ZozereException's own, else the database's
// generic text (the other failures come from the file steps of a database).
std::string hataMetni(const std::exception& e)
{
    // Every failure is logged here before its user text is chosen.
    util::logException(e, "Kurulum hatası");
    if (auto* z = dynamic_cast<const ZozereException*>(&e))
        return z->message();
    return DatabaseException().message();
}

bool ayniDosya(const fs::path& a, const fs::path& b)
{
    std::error_code ec;
    bool ayni = fs::equivalent(a, b, ec);
    // An error from equivalent, for example when either path does not exist, counts as different
    // files.
    return !ec && ayni;
}

void eskiyseYukselt(Database& db)
{
    if (db.eski())
        db.enSonSurumeDonustur();
}

// The operator of a record is stored as a deleted one when its name is not yet
// among `adlar`.
void operatorKurali(std::optional<KOperator>& op, std::set<std::string>& adlar)
{
    // Nothing to do for a record without an operator or with an unnamed one.
    if (!op || !op->ad())
        return;
    // insert reports a name not seen before. The first record with a new name gets its operator
    // marked deleted and the name is recorded, so a later record with that name is left as it is.
    // With adlar = {A}, the first operator B is stored deleted and a second B is not.
    if (adlar.insert(*op->ad()).second)
        op->setSilindi(true);
}

// The running language into the options file.
void dilKaydet(ZozereConfig& cfg)
{
    std::shared_ptr<const Language> dil = Translation::getInstance().language();
    if (dil)
        dil->cfgYeKaydet(cfg);
}

}  // namespace

bool KurPresenter::kurulumuBitir()
{
    // An earlier setup is taken over only when something of it was found and page 6 says yes.
    if ((mevcutDb_ || mevcutCfg_ || mevcutFisFormat_) && view_->sayfa6Evet())
        return mevcutKurulumuAl();

    bool dbTamam;
    // A new database is made for a fresh setup or when page 7 declines the import. Otherwise the
    // whole file is copied when page 8 chose weighings, and the chosen parts are merged when it
    // did not.
    if (view_->sayfa1Yeni() || !view_->sayfa7Evet()) {
        dbTamam = yeniDbYarat();
    } else {
        Sayfa8Secimi secim = view_->sayfa8Secimi();
        dbTamam = secim.tartilar ? kopyalaYolu(secim) : birlestirYolu(secim);
    }
    // The steps run in order and stop at the first failure; what the earlier steps wrote stays.
    if (!dbTamam)
        return false;
    if (!yeniCfgYarat())
        return false;
    return yeniFisFormatYarat();
}

bool KurPresenter::mevcutKurulumuAl()
{
    // Cleared only when an existing database is kept, since its own administrator password stays.
    yeniYoneticiSifresi_ = true;
    if (mevcutDb_) {
        yeniYoneticiSifresi_ = false;
        // Without a recorded path, the found database is the standard file itself.
        const fs::path bulunan = mevcutDbYolu_ ? *mevcutDbYolu_ : Database::PATH();
        try {
            // The found file is opened and its layout checked before anything is copied or
            // upgraded.
            SQLiteDatabase db(bulunan);
            DatabaseOturumu oturum(db);
            db.duzenKontrol();
        } catch (const std::exception& e) {
            util::logException(e, "Bulunan veritabanı geçersiz");
            view_->showError(format(_("%s is not a valid database file."), bulunan.string()));
            return false;
        }
        try {
            const fs::path hedef = Database::PATH();
            if (mevcutDbYolu_ && !ayniDosya(*mevcutDbYolu_, hedef)) {
                // The file under the older name stays where it is.
                kur::GeciciDosya gecici(kur::geciciVeritabaniYolu());
                util::dosyaKopyala(*mevcutDbYolu_, gecici.yol());
                {
                    SQLiteDatabase db(gecici.yol());
                    DatabaseOturumu oturum(db);
                    eskiyseYukselt(db);
                }
                kur::yerineKoy(gecici.yol(), hedef);
                gecici.birak();
            } else {
                // For the same file, or with no other path, the standard file is upgraded in
                // place.
                SQLiteDatabase db(hedef);
                DatabaseOturumu oturum(db);
                eskiyseYukselt(db);
            }
        } catch (const std::exception& e) {
            view_->showError(hataMetni(e));
            return false;
        }
    } else if (!yeniDbYarat()) {
        return false;
    }

    // Found options are written back with the running language; otherwise the wizard's own options
    // are saved.
    if (mevcutCfg_) {
        try {
            ZozereConfig& cfg = ZozereConfig::getInstance();
            dilKaydet(cfg);
            mevcutIndikatorSecenekleri_->cfgYeKaydet(cfg);
            mevcutYaziciSecenekleri_->cfgYeKaydet(cfg);
            cfg.kaydet();
        } catch (const std::exception& e) {
            view_->showError(hataMetni(e));
            return false;
        }
    } else if (!yeniCfgYarat()) {
        return false;
    }

    if (mevcutFisFormat_) {
        // An old-format file is rewritten at the standard path first. Either way, the instance
        // gets a FisFormat of its own built from the found one.
        if (mevcutFisFormat_->eski()) {
            try {
                mevcutFisFormat_->dosyayaKaydet(FisFormat::PATH());
            } catch (const std::exception& e) {
                view_->showError(hataMetni(e));
                return false;
            }
        }
        FisFormat::setInstance(std::make_shared<FisFormat>(mevcutFisFormat_->kopyala()));
    } else if (!yeniFisFormatYarat()) {
        return false;
    }
    return true;
}

bool KurPresenter::yeniDbYarat()
{
    kur::GeciciDosya gecici;
    try {
        gecici.yeniden(kur::geciciVeritabaniYolu());
    } catch (const std::exception& e) {
        view_->showError(hataMetni(e));
        return false;
    }
    try {
        SQLiteDatabase db(gecici.yol());
        db.create();
        {
            // The session and the transaction live in this block, so they end after the commit and
            // before the file is moved into place.
            DatabaseOturumu oturum(db);
            DatabaseIslemi islem(db);
            yeniYoneticiSifresi_ = true;
            // The stored password is the digest of the one typed in the wizard, and taksimat_
            // comes from the wizard too.
            db.insert_DatabaseBilgi(DatabaseBilgi(util::u_checksum(yoneticiSifresi_), db.degismeTarihi(), 1,
                                                  ZozereApp::VERSION, taksimat_));
            for (const KodAlan& k : kodAlanlar_)
                db.insert_KodAlan(k);
            db.insert_FisBaslik(FisBaslik::getDefaultFisBaslik());
            db.insert_TartiKacirmaKontrol(TartiKacirmaKontrol());
            islem.commit();
        }
        kur::yerineKoy(gecici.yol(), Database::PATH());
        gecici.birak();
    } catch (const std::exception& e) {
        view_->showError(hataMetni(e));
        return false;
    }
    return true;
}

bool KurPresenter::kopyalaYolu(const Sayfa8Secimi& secim)
{
    const fs::path hedef = Database::PATH();
    // Refused without a chosen file, without its private copy, or when the chosen file is the
    // standard file itself.
    if (!importedDbYolu_ || !importedKopya_ || ayniDosya(*importedDbYolu_, hedef)) {
        logError(format("Kopyalama hatası : %s", "aynı dosya ya da dosya seçilmedi"));
        view_->showError(_("Could not copy database."));
        return false;
    }
    kur::GeciciDosya gecici;
    try {
        gecici.yeniden(kur::geciciVeritabaniYolu());
        // The private copy, not the chosen file, goes to the temporary path.
        util::dosyaKopyala(*importedKopya_, gecici.yol());
    } catch (const std::exception& e) {
        logError(format("Kopyalama hatası : %s", e.what()));
        view_->showError(_("Could not copy database."));
        return false;
    }
    try {
        SQLiteDatabase db(gecici.yol());
        DatabaseOturumu oturum(db);
        // The copy is brought to the newest layout before the resets below.
        eskiyseYukselt(db);
        // A transaction opens only when page 8 left some part unchosen. Each unchosen part is
        // reset: the typed password, next ticket number 1, the default header, no fixed tares, and
        // a default unsaved-weighing control with its records removed.
        if (!secim.yoneticiSifresi || !secim.baslik || !secim.siradakiFisNo || !secim.sabitDaralar ||
            !secim.tartiKacirma) {
            DatabaseIslemi islem(db);
            if (!secim.yoneticiSifresi || !secim.siradakiFisNo) {
                DatabaseBilgi bilgi = db.get_DatabaseBilgi();
                if (!secim.yoneticiSifresi)
                    bilgi.setYoneticiSifresi(util::u_checksum(yoneticiSifresi_));
                if (!secim.siradakiFisNo)
                    bilgi.setSiradakiFisNo(1);
                db.update_DatabaseBilgi(bilgi);
            }
            if (!secim.baslik) {
                db.deleteAll_FisBaslik();
                db.insert_FisBaslik(FisBaslik::getDefaultFisBaslik());
            }
            if (!secim.sabitDaralar)
                db.deleteAll_SabitDara();
            if (!secim.tartiKacirma) {
                db.update_TartiKacirmaKontrol(TartiKacirmaKontrol());
                db.deleteAll_TartiKacirma();
            }
            islem.commit();
        }
    } catch (const std::exception& e) {
        view_->showError(hataMetni(e));
        return false;
    }
    try {
        kur::yerineKoy(gecici.yol(), hedef);
        gecici.birak();
    } catch (const std::exception& e) {
        logError(format("Kopyalama hatası : %s", e.what()));
        view_->showError(_("Could not copy database."));
        return false;
    }
    // True when the imported password was not kept, so the typed one is now stored.
    yeniYoneticiSifresi_ = !secim.yoneticiSifresi;
    return true;
}

namespace {

// What the merge needs from the wizard, copied for its worker.
struct Birlestirme {
    Sayfa8Secimi secim;
    fs::path kaynakYolu;             // the private copy of the chosen file
    std::vector<KodAlan> kodAlanlar;  // page 4
    std::string yeniOzet;             // digest of the password typed on page 3
    fs::path hedef;                   // the new database, already created
    std::stop_token iptal;            // Cancel of the please-wait dialog, seen between two rows

    void devam() const { gui::devamEt(iptal); }

    // Fills `hedef`; true when the typed password was written.
    bool calistir() const
    {
        // Declared first so it is destroyed last, after every database opened on the upgraded
        // copy.
        kur::GeciciDosya yukseltilmis;  // the upgraded copy of an older imported file
        bool yeniSifre = false;
        SQLiteDatabase yeni(hedef);
        DatabaseOturumu yeniOturum(yeni);

        fs::path okunacak = kaynakYolu;
        bool eski;
        {
            SQLiteDatabase kaynak(okunacak);
            DatabaseOturumu o(kaynak);
            eski = kaynak.eski();
        }
        if (eski) {
            // An old source is upgraded as a further temporary copy, so the private copy stays as
            // it was imported.
            try {
                yukseltilmis.yeniden(kur::geciciKopyaYolu());
                util::dosyaKopyala(okunacak, yukseltilmis.yol());
            } catch (const std::exception& e) {
                util::logException(e, "Geçici dosya yaratılamadı");
                throw ZozereException(_("Could not create temporary file."));
            }
            okunacak = yukseltilmis.yol();
            SQLiteDatabase kopya(okunacak);
            DatabaseOturumu o(kopya);
            kopya.enSonSurumeDonustur();
        }
        SQLiteDatabase kaynak(okunacak);
        DatabaseOturumu kaynakOturum(kaynak);

        // Everything below goes into one transaction on the new database, committed only at the
        // end.
        DatabaseIslemi islem(yeni);
        DatabaseBilgi bilgi = kaynak.get_DatabaseBilgi();
        // The source's database information is taken, with the typed password when the old one was
        // not kept and ticket number 1 when the counter was not kept.
        if (!secim.yoneticiSifresi) {
            bilgi.setYoneticiSifresi(yeniOzet);
            yeniSifre = true;
        }
        if (!secim.siradakiFisNo)
            bilgi.setSiradakiFisNo(1);
        yeni.insert_DatabaseBilgi(bilgi);

        yeni.insert_FisBaslik(secim.baslik ? kaynak.get_FisBaslik() : FisBaslik::getDefaultFisBaslik());
        if (secim.plakalar) {
            constexpr std::size_t PARCA = 5000;
            // In the order of the text's index: new keys go to its end, not all over it.
            std::vector<Plaka> plakalar = kaynak.getAll_Plaka();
            std::sort(plakalar.begin(), plakalar.end(), [](const Plaka& a, const Plaka& b) { return a.ad() < b.ad(); });
            // Plates go in as slices of PARCA, with a cancel check before each slice: 12000 plates
            // give slices of 5000, 5000 and 2000.
            for (std::size_t i = 0; i < plakalar.size(); i += PARCA) {
                devam();
                yeni.insertAll_Plaka(std::span(plakalar).subspan(i, std::min(PARCA, plakalar.size() - i)));
            }
        }
        if (secim.operatorler) {
            for (const KOperator& o : kaynak.getAll_KOperator()) {
                devam();
                yeni.insert_KOperator(o);
            }
        }
        std::vector<KodAlan> kaynakAlanlar = kaynak.getAll_KodAlan();
        // When either the fields or their values were chosen, the source field names are inserted
        // without ids, so the new database gives them new ones. Otherwise the fields from page 4
        // are used.
        if (secim.kodAlanlar || secim.kodAlanDegerleri) {
            for (const KodAlan& k : kaynakAlanlar)
                yeni.insert_KodAlan(KodAlan(std::nullopt, k.ad()));
        } else {
            for (const KodAlan& k : kodAlanlar)
                yeni.insert_KodAlan(k);
        }
        if (secim.kodAlanDegerleri) {
            // Codes are matched to fields by name and re-pointed at the new field, whose id
            // differs from the source's; only the first source field with that name is used.
            for (const KodAlan& alan : yeni.getAll_KodAlan()) {
                for (const KodAlan& kAlan : kaynakAlanlar) {
                    if (kAlan.ad() != alan.ad())
                        continue;
                    for (Kod kod : kaynak.getAll_Kod(kAlan)) {
                        devam();
                        kod.setKodAlan(alan);
                        yeni.insert_Kod(kod);
                    }
                    break;
                }
            }
        }
        // These are the names of the operators now in the new database, which operatorKurali uses
        // for the operators of fixed tares and unsaved weighings.
        std::set<std::string> adlar;
        for (const KOperator& o : yeni.getAll_KOperator())
            if (o.ad())
                adlar.insert(*o.ad());
        if (secim.sabitDaralar) {
            for (SabitDara s : kaynak.getAll_SabitDara()) {
                devam();
                if (s.tekTarti()) {
                    TekTarti t = *s.tekTarti();
                    std::optional<KOperator> op = t.kOperator();
                    operatorKurali(op, adlar);
                    t.setKOperator(op);
                    s.setTekTarti(t);
                }
                yeni.insert_SabitDara(s);
            }
        }
        if (secim.tartiKacirma) {
            yeni.insert_TartiKacirmaKontrol(kaynak.get_TartiKacirmaKontrol());
            for (TartiKacirma t : kaynak.getAll_TartiKacirma()) {
                devam();
                std::optional<KOperator> op = t.kOperator();
                operatorKurali(op, adlar);
                t.setKOperator(op);
                yeni.insert_TartiKacirma(t);
            }
        } else {
            // Without unsaved weighings the control is a default-constructed one.
            yeni.insert_TartiKacirmaKontrol(TartiKacirmaKontrol());
        }
        // A last cancel check, so a Cancel just before the end still leaves nothing committed.
        devam();
        islem.commit();
        return yeniSifre;
    }
};

}  // namespace

// The merge runs on a worker behind the please-wait dialog; the new database is
// put in place on this thread once the worker has ended, and not after Cancel.
bool KurPresenter::birlestirYolu(const Sayfa8Secimi& secim)
{
    // The merge reads the private copy of the chosen file, so it needs one.
    if (!importedKopya_) {
        view_->showError(_("Please select a database file."));
        return false;
    }
    kur::GeciciDosya gecici;
    try {
        gecici.yeniden(kur::geciciVeritabaniYolu());
        // The empty database is created here, so the worker only fills it.
        SQLiteDatabase(gecici.yol()).create();
    } catch (const std::exception& e) {
        view_->showError(hataMetni(e));
        return false;
    }

    bool yeniSifre = false;
    try {
        const gui::ArkaPlanSonu son = gui::arkaPlanda(
            *view_, _("Importing information. Please wait..."),
            [&](std::stop_token st) {
                setThreadName("Birlestirme");
                // The worker copies what it needs into a Birlestirme, including the digest of the
                // typed password. yeniSifre is written on the worker and read here only after
                // arkaPlanda has returned.
                const Birlestirme is{secim,       *importedKopya_, kodAlanlar_, util::u_checksum(yoneticiSifresi_),
                                     gecici.yol(), st};
                yeniSifre = is.calistir();
            },
            gui::Bekleme::Hemen);
        if (son == gui::ArkaPlanSonu::Iptal) {
            logInfo("Veritabanı birleştirme iptal edildi");
            return false;
        }
    } catch (const std::exception& e) {
        view_->showError(hataMetni(e));
        return false;
    } catch (...) {
        view_->showError(DatabaseException().message());
        return false;
    }
    try {
        kur::yerineKoy(gecici.yol(), Database::PATH());
        gecici.birak();
    } catch (const std::exception& e) {
        view_->showError(hataMetni(e));
        return false;
    }
    // Set only after the new database is in place.
    yeniYoneticiSifresi_ = yeniSifre;
    return true;
}

bool KurPresenter::yeniCfgYarat()
{
    try {
        ZozereConfig& cfg = ZozereConfig::getInstance();
        dilKaydet(cfg);
        // The wizard's printer and indicator options go into the options file with the running
        // language, and the file is saved once.
        yaziciSecenekleri()->cfgYeKaydet(cfg);
        indikatorSecenekleri()->cfgYeKaydet(cfg);
        cfg.kaydet();
    } catch (const std::exception& e) {
        view_->showError(hataMetni(e));
        return false;
    }
    return true;
}

bool KurPresenter::yeniFisFormatYarat()
{
    try {
        // The ticket format is rebuilt from the wizard's state first. Then it is written to the
        // standard path, and the instance gets a FisFormat of its own made from
        // fisFormat_.kopyala().
        fisFormatiYenile();
        fisFormat_.dosyayaKaydet(FisFormat::PATH());
        FisFormat::setInstance(std::make_shared<FisFormat>(fisFormat_.kopyala()));
    } catch (const std::exception& e) {
        view_->showError(hataMetni(e));
        return false;
    }
    return true;
}

}  // namespace zozere
