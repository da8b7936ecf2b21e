/*
 * Fake views record every call so a test can check what the presenter told them. SetUp installs
 * view factories that hand the presenter these fakes and store its address in them; TearDown
 * removes the factories, resets the model's singletons and restores the installation root.
 * kurulumYap writes a database, an options file and a ticket format, then drops every cached
 * instance so the program under test reads them back from disk. girisYapacak stores the login
 * scenario that FakeGirisView::start runs. calistir stores the main-loop body that
 * FakeVintesaView::start runs, then builds a VintesaPresenter and returns its exit status.
 */
#include "vintesa/vintesa_fixture.h"

#include <cstdlib>

#include <gtest/gtest.h>

#include "model/database.h"
#include "model/fisformat.h"
#include "model/indikator_leon.h"
#include "model/secenekler.h"
#include "model/util.h"
#include "model/zozereapp.h"
#include "presenter/viewfactory.h"

namespace zozere::vt {

// Polls every 2 ms until the deadline, then checks once more, so a condition that turned true
// during the last sleep still counts; with ms = 0 the loop is skipped and kosul runs once.
bool bekle(const std::function<bool()>& kosul, int ms)
{
    const auto son = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < son) {
        if (kosul())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return kosul();
}

// ---------------------------------------------------------------- main window

void FakeVintesaView::start()
{
    {
        // The lock is released before govde runs, because govde drives the presenter, whose calls
        // back into this view lock the same non-recursive mutex.
        std::lock_guard l(m);
        baslatildi = true;
    }
    // presenter is set only by the factory installed in SetUp, so govde runs only once the
    // presenter has asked for its view.
    if (govde && presenter)
        govde(*presenter);
}

void FakeVintesaView::stop()
{
    std::lock_guard l(m);
    durduruldu = true;
}

void FakeVintesaView::showError(const std::string& mesaj)
{
    std::lock_guard l(m);
    hatalar.push_back(mesaj);
}

void FakeVintesaView::setGosterge(int indikator, const Gosterge& g)
{
    std::lock_guard l(m);
    gostergeler.emplace_back(indikator, g);
}

void FakeVintesaView::setIndikator(int i, const std::string& aciklama, IndikatorModu mod,
                                   const std::string& uzunAciklama)
{
    std::lock_guard l(m);
    indikatorCagrilari.push_back({i, aciklama, mod, uzunAciklama});
}

void FakeVintesaView::closeWithError(const std::string& mesaj)
{
    std::lock_guard l(m);
    olumculler.push_back(mesaj);
}

void FakeVintesaView::showErrorLater(const std::string& mesaj)
{
    std::lock_guard l(m);
    sonraHatalar.push_back(mesaj);
}

void FakeVintesaView::indikatorEkle(const std::string& aciklama, IndikatorModu mod, const std::string& uzunAciklama)
{
    std::lock_guard l(m);
    // The index is the list's size before the push, so the first indicator added gets 0 and the
    // second gets 1.
    eklenenler.push_back({static_cast<int>(eklenenler.size()), aciklama, mod, uzunAciklama});
}

void FakeVintesaView::setAktifIndikator(int i)
{
    std::lock_guard l(m);
    aktifler.push_back(i);
}

// Returns a copy taken under the lock, so the test thread can iterate over it while the presenter
// keeps appending.
std::vector<std::pair<int, Gosterge>> FakeVintesaView::gostergeKopya() const
{
    std::lock_guard l(m);
    return gostergeler;
}

std::vector<IndikatorCagrisi> FakeVintesaView::indikatorKopya() const
{
    std::lock_guard l(m);
    return indikatorCagrilari;
}

// Clears only these three lists; eklenenler, aktifler, olumculler, sonraHatalar and the start and
// stop flags keep their values.
void FakeVintesaView::temizle()
{
    std::lock_guard l(m);
    gostergeler.clear();
    indikatorCagrilari.clear();
    hatalar.clear();
}

// ---------------------------------------------------------------- login

void FakeGirisView::start()
{
    // Taken before senaryo runs, so these keep what the dialog opened with even after the scenario
    // sets the password.
    baslatildi = true;
    ilkAd = ad_;
    ilkSifre = sifre_;
    if (senaryo)
        senaryo(*this);
}

// ---------------------------------------------------------------- fixture

void VintesaTest::SetUp()
{
    // Saved so that TearDown can point the installation root back to it.
    const char* s = std::getenv("ZOZERE_DIR");
    eskiKok = s ? s : "";
    test::useInstallationRoot(root.path());
    ana = std::make_unique<FakeVintesaView>();
    giris = std::make_unique<FakeGirisView>();
    FakeVintesaView* a = ana.get();
    FakeGirisView* g = giris.get();
    // The lambdas capture raw pointers; the fakes are owned by the fixture and outlive each
    // presenter that a test builds.
    ViewFactory<IVintesaView, VintesaPresenter&>::install([a](VintesaPresenter& p) -> IVintesaView* {
        a->presenter = &p;
        return a;
    });
    ViewFactory<IOperatorGirisView, OperatorGirisPresenter&, std::string>::install(
        [g](OperatorGirisPresenter& p, std::string) -> IOperatorGirisView* {
            g->presenter = &p;
            return g;
        });
}

void VintesaTest::TearDown()
{
    // Removing the factories keeps a later test from being handed this fixture's fakes after they
    // are destroyed.
    ViewFactory<IVintesaView, VintesaPresenter&>::install(nullptr);
    ViewFactory<IOperatorGirisView, OperatorGirisPresenter&, std::string>::install(nullptr);
    Database::resetInstance();
    ZozereConfig::resetInstance();
    FisFormat::setInstance(nullptr);
    IndikatorSecenekleri::setInstance(nullptr);
    YaziciSecenekleri::setInstance(nullptr);
    KOperator::setInstance(std::nullopt);
    test::useInstallationRoot(eskiKok);
}

KOperator VintesaTest::op(const std::string& ad, const std::string& sifre, bool silindi)
{
    // Stores the checksum of the password rather than the password itself.
    return KOperator(ad, util::u_checksum(sifre), silindi, false);
}

void VintesaTest::kurulumYap(const std::vector<KOperator>& operatorler, bool tartiKacirmaAktif)
{
    // Reset first so the writes below go to a new database and config under the temporary root.
    Database::resetInstance();
    ZozereConfig::resetInstance();
    FisFormat::setInstance(nullptr);
    Database& db = Database::getInstance();
    db.create();
    {
        DatabaseOturumu oturum(db);
        DatabaseIslemi islem(db);
        db.insert_DatabaseBilgi(DatabaseBilgi(util::u_checksum("admin"), DateTime::now(), 7, ZozereApp::VERSION,
                                              Agirlik::fromString("1 kg")));
        for (const KOperator& o : operatorler)
            db.insert_KOperator(o);
        db.insert_FisBaslik(FisBaslik({Satir("TEST")}));
        db.insert_TartiKacirmaKontrol(TartiKacirmaKontrol(tartiKacirmaAktif, Agirlik::fromString("400 kg")));
        KodAlan alan(1, std::string("Malzeme"));
        db.insert_KodAlan(alan);
        for (const char* k : {"KUM", "CAKIL"})
            db.insert_Kod(Kod(alan, std::string(k)));
        for (const char* p : {"34 ZZ 99", "06 AB 123"})
            db.insert_Plaka(Plaka(p));
        // Committed while the session and transaction guards are still alive, before they end at
        // the closing brace.
        islem.commit();
    }
    ZozereConfig cfg(ZozereConfig::PATH());
    cfg.set("genel", "dil", "en");
    IndikatorSecenekleri({std::make_shared<LeonIndikator>()}).cfgYeKaydet(cfg);
    YaziciSecenekleri().cfgYeKaydet(cfg);
    cfg.kaydet();
    FisFormat().dosyayaKaydet();
    // Dropped again so the program opens these files itself, as a real start would.
    Database::resetInstance();
    ZozereConfig::resetInstance();
    FisFormat::setInstance(nullptr);
}

void VintesaTest::girisYapacak(std::vector<std::shared_ptr<Indikator>> indikatorler, bool surekliAra,
                               const std::string& sifre)
{
    // Captured by value, because the scenario runs later, inside the login dialog's start().
    giris->senaryo = [indikatorler, surekliAra, sifre](FakeGirisView& v) {
        IndikatorSecenekleri::setInstance(std::make_shared<IndikatorSecenekleri>(indikatorler, surekliAra));
        v.setSifre(sifre);
        v.presenter->girisYap();
    };
}

int VintesaTest::calistir(std::function<void(VintesaPresenter&)> govde)
{
    ana->govde = std::move(govde);
    VintesaPresenter p;
    return p.exitStatus();
}

}  // namespace zozere::vt
