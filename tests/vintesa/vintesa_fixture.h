// The operator program's test fixture: a temporary installation made through
// the model, fake indicators of two driver families, and fake views of the
// main window and the login dialog that record what they are told.
#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "bos_view.h"
#include "model/indikator.h"
#include "model/koperator.h"
#include "testenv.h"
#include "vintesa/presenter/operatorgiris_presenter.h"
#include "vintesa/presenter/vintesa_presenter.h"

namespace zozere::vt {

// An indicator whose search succeeds when told; family N is a class of its own.
template <int N>
class SahteIndikator : public Indikator {
public:
    SahteIndikator() : Indikator("Sahte" + std::to_string(N), "M") {}
    ~SahteIndikator() override { stop(); }

    std::atomic<bool> bulunsun{false};
    std::atomic<int> aramalar{0};
    std::atomic<int> sifirlamalar{0};
    std::atomic<int> daraAlmalar{0};
    std::atomic<int> daraSilmeler{0};
    std::atomic<bool> komutReddet{false};

    using Indikator::setSeriNo;

    bool ara() override
    {
        ++aramalar;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return bulunsun.load();
    }
    void sifirla() override { komut(sifirlamalar); }
    void daraAl() override { komut(daraAlmalar); }
    void daraSil() override { komut(daraSilmeler); }

protected:
    IndikatorStatus _getStatus() override
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return IndikatorStatus(this, false, true, false, false, false, Agirlik(100), true);
    }
    std::unique_ptr<Indikator> yeni() const override { return std::make_unique<SahteIndikator<N>>(); }

private:
    void komut(std::atomic<int>& sayac)
    {
        ++sayac;
        if (komutReddet)
            throw NotSupportedException();
    }
};

using AileA = SahteIndikator<1>;
using AileB = SahteIndikator<2>;

// Waits up to `ms` for `kosul`.
bool bekle(const std::function<bool()>& kosul, int ms = 3000);

struct IndikatorCagrisi {
    int i;
    std::string aciklama;
    IndikatorModu mod;
    std::string uzunAciklama;
};

// The main window as the presenter sees it; safe from any thread.
class FakeVintesaView : public test::BosView<IVintesaView> {
public:
    void start() override;
    void stop() override;
    void showError(const std::string& m) override;

    void setGosterge(int indikator, const Gosterge& g) override;
    void setIndikator(int i, const std::string& aciklama, IndikatorModu mod,
                      const std::string& uzunAciklama = {}) override;
    void closeWithError(const std::string& mesaj) override;
    void showErrorLater(const std::string& mesaj) override;
    void indikatorEkle(const std::string& aciklama, IndikatorModu mod, const std::string& uzunAciklama = {}) override;
    void setAktifIndikator(int i) override;
    void hideAllButTarti1() override {}
    void hideAllButTarti2() override {}
    void hideAllButSabitDaraliTarti() override {}
    void hideAllButManuelTarti() override {}
    void showAllMenus() override {}
    void showMenuView(IView&) override {}
    void hideMenuView(IView&) override {}
    void setMenuDegisiyor(bool) override {}
    void hakkindaGoster(Presenter&) override {}

    // Run inside start(), as the main loop would.
    std::function<void(VintesaPresenter&)> govde;
    VintesaPresenter* presenter = nullptr;

    mutable std::mutex m;
    bool baslatildi = false;
    bool durduruldu = false;
    std::vector<std::string> hatalar;
    std::vector<std::string> olumculler;
    std::vector<std::string> sonraHatalar;
    std::vector<IndikatorCagrisi> eklenenler;
    std::vector<IndikatorCagrisi> indikatorCagrilari;
    std::vector<std::pair<int, Gosterge>> gostergeler;
    std::vector<int> aktifler;

    std::vector<std::pair<int, Gosterge>> gostergeKopya() const;
    std::vector<IndikatorCagrisi> indikatorKopya() const;
    void temizle();
};

// The login dialog; start() runs `senaryo`, which drives the presenter.
class FakeGirisView : public test::BosView<IOperatorGirisView> {
public:
    void start() override;
    void stop() override { durduruldu = true; }
    void showError(const std::string& m) override { hatalar.push_back(m); }

    void setAdlar(const std::vector<std::string>& a) override { adlar = a; }
    std::string ad() const override { return ad_; }
    void setAd(const std::string& a) override { ad_ = a; }
    std::string sifre() const override { return sifre_; }
    void setSifre(const std::string& s) override { sifre_ = s; }

    std::function<void(FakeGirisView&)> senaryo;
    OperatorGirisPresenter* presenter = nullptr;
    bool baslatildi = false;
    bool durduruldu = false;
    std::vector<std::string> adlar;
    std::string ilkAd;  // the name field when the dialog opened
    std::string ilkSifre;
    std::vector<std::string> hatalar;
    std::string ad_;
    std::string sifre_;
};

// An installation in a folder of its own, with the fake views installed.
class VintesaTest : public testing::Test {
public:
    void SetUp() override;
    void TearDown() override;

    // The database, the options file and the ticket format, with these operators.
    void kurulumYap(const std::vector<KOperator>& operatorler, bool tartiKacirmaAktif = false);
    static KOperator op(const std::string& ad, const std::string& sifre, bool silindi = false);

    // Logs in with `sifre` after putting `indikatorler` in place of the configured ones.
    void girisYapacak(std::vector<std::shared_ptr<Indikator>> indikatorler, bool surekliAra = true,
                      const std::string& sifre = "1234");
    // Runs the program with `govde` as its main loop; returns the exit status.
    int calistir(std::function<void(VintesaPresenter&)> govde);

    test::TempDir root;
    std::string eskiKok;
    std::unique_ptr<FakeVintesaView> ana;
    std::unique_ptr<FakeGirisView> giris;
};

}  // namespace zozere::vt
