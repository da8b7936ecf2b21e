// Fakes for the presenter tests of the setup wizard and the indicator dialogs:
// a wizard window that moves between pages the way the toolkit's wizard does,
// and indicator drivers that "find" devices from a shared list.
#pragma once

#include <array>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "bos_view.h"
#include "dalmora/presenter/indikatorarama.h"
#include "dalmora/presenter/kur_presenter.h"
#include "model/indikator.h"
#include "model/indikator_baykon.h"
#include "model/indikator_fexa.h"

namespace zozere::test {

// One row of a found-indicator list.
using Satir = std::array<std::string, 5>;

// The rows and the waiting dialog, shared by the fakes of both windows.
class FakeListe {
public:
    void indikatorEkle(const std::string& ad, const std::string& adres, const std::string& seriNo,
                       const std::string& ceker, const std::string& taksimat)
    {
        std::lock_guard l(m_);
        satirlar_.push_back({ad, adres, seriNo, ceker, taksimat});
    }
    void sil()
    {
        std::lock_guard l(m_);
        satirlar_.clear();
    }
    std::vector<Satir> satirlar() const
    {
        std::lock_guard l(m_);
        return satirlar_;
    }

    // Blocks like the modal waiting dialog until hideWait; `onWait` runs first
    // (a test presses Cancel there).
    void showWait(const std::string& mesaj, std::function<void()> cancel)
    {
        {
            std::lock_guard l(m_);
            beklemeMesajlari.push_back(mesaj);
        }
        if (onWait)
            onWait(cancel);
        std::unique_lock l(m_);
        if (!cv_.wait_for(l, std::chrono::seconds(60), [&] { return gizle_; }))
            throw std::runtime_error("waiting dialog never closed");
        gizle_ = false;
    }
    void hideWait()
    {
        std::lock_guard l(m_);
        gizle_ = true;
        cv_.notify_all();
    }

    std::vector<std::string> beklemeMesajlari;
    std::function<void(std::function<void()>)> onWait;

private:
    mutable std::mutex m_;
    std::condition_variable cv_;
    std::vector<Satir> satirlar_;
    bool gizle_ = false;
};

// A window for the indicator search alone: the list and its waiting dialog;
// `kapanis` is when the dialog was last hidden.
class AramaView : public BosView<>, public IIndikatorListesi {
public:
    void showWait(const std::string& m, std::function<void()> cancel) override { liste.showWait(m, cancel); }
    void hideWait() override
    {
        kapanis = std::chrono::steady_clock::now();
        liste.hideWait();
    }
    void indikatorEkle(const std::string& ad, const std::string& adres, const std::string& seriNo,
                       const std::string& ceker, const std::string& taksimat) override
    {
        liste.indikatorEkle(ad, adres, seriNo, ceker, taksimat);
    }
    void tumIndikatorleriSil() override { liste.sil(); }
    std::vector<int> indikatorler() override { return {}; }

    FakeListe liste;
    std::chrono::steady_clock::time_point kapanis;
};

class FakeKurView : public IKurView {
public:
    explicit FakeKurView(KurPresenter& p) : p(p)
    {
        sonraki_.fill(YOK);
        onceki_.fill(YOK);
    }

    // --- what a test drives ---
    // Next: the presenter may veto; on page 5 it is Finish.
    bool ileri()
    {
        if (!p.sayfaDegistir(sayfa, true))
            return false;
        if (sayfa == KurPresenter::SAYFA5) {
            bitti = true;
            return true;
        }
        sayfa = sonraki_.at(static_cast<std::size_t>(sayfa));
        gosterilen.push_back(sayfa);
        p.sayfaDegisti(sayfa, true);
        return true;
    }
    bool geri()
    {
        int hedef = onceki_.at(static_cast<std::size_t>(sayfa));
        if (hedef == YOK || !p.sayfaDegistir(sayfa, false))
            return false;
        sayfa = hedef;
        gosterilen.push_back(sayfa);
        p.sayfaDegisti(sayfa, false);
        return true;
    }
    bool iptal()
    {
        if (!p.iptalEt(sayfa))
            return false;
        iptalEdildi = true;
        return true;
    }
    // Page choices, with the re-routing the interactor does.
    void secim1(bool yeniKurulum)
    {
        yeni = yeniKurulum;
        p.sayfa1Degisti();
    }
    void secim6(bool e)
    {
        evet6 = e;
        p.sayfa6Degisti();
    }
    void secim7(bool e)
    {
        evet7 = e;
        p.sayfa7Degisti();
    }
    void secim9(bool e)
    {
        evet9 = e;
        p.sayfa9Degisti();
    }
    void secim10(bool yazici, bool indikator)
    {
        yazici10 = yazici;
        indikator10 = indikator;
        p.sayfa10Degisti();
    }
    int sonrakiSayfa(int s) const { return sonraki_.at(static_cast<std::size_t>(s)); }
    int oncekiSayfa(int s) const { return onceki_.at(static_cast<std::size_t>(s)); }

    // --- IKurView ---
    void start() override
    {
        sayfa = 0;
        gosterilen = {0};
        if (script)
            script(*this);
    }
    void stop() override { durdu = true; }
    bool finished() const override { return bitti && !iptalEdildi; }
    void showError(const std::string& m) override { hatalar.push_back(m); }
    void showInfo(const std::string& m) override { hatalar.push_back(m); }
    bool showYesNo(const std::string& m) override
    {
        sorular.push_back(m);
        return cevap;
    }
    std::optional<bool> showYesNoCancel(const std::string& m) override
    {
        sorular.push_back(m);
        return cevap;
    }
    bool showOkCancel(const std::string& m) override
    {
        sorular.push_back(m);
        return cevap;
    }
    void showWait(const std::string& m, std::function<void()> cancel) override { liste.showWait(m, cancel); }
    void hideWait() override { liste.hideWait(); }
    wxWindow* window() override { return nullptr; }

    void indikatorEkle(const std::string& ad, const std::string& adres, const std::string& seriNo,
                       const std::string& ceker, const std::string& taksimat) override
    {
        liste.indikatorEkle(ad, adres, seriNo, ceker, taksimat);
    }
    void tumIndikatorleriSil() override { liste.sil(); }
    std::vector<int> indikatorler() override { return secili; }

    void setSonraki(int s, int n) override { sonraki_.at(static_cast<std::size_t>(s)) = n; }
    void setOnceki(int s, int o) override { onceki_.at(static_cast<std::size_t>(s)) = o; }
    void setHosgeldin(const std::string& m) override { hosgeldin = m; }
    bool sayfa1Yeni() override { return yeni; }
    std::string sifre() override { return sifre1; }
    std::string sifreTekrar() override { return sifre2; }
    void sifreleriTemizle() override { sifre1.clear(), sifre2.clear(); }
    void initKodAlanlar(int uzunluk, int satirSayisi, const std::vector<std::string>& satirlar) override
    {
        kodUzunluk = uzunluk;
        kodSatirSayisi = satirSayisi;
        kodlar = satirlar;
    }
    std::vector<std::string> kodAlanlar() override { return kodlar; }
    bool sayfa6Evet() override { return evet6; }
    bool sayfa7Evet() override { return evet7; }
    bool sayfa9Evet() override { return evet9; }
    std::string sayfa8Dosya() override { return dosya8; }
    Sayfa8Secimi sayfa8Secimi() override { return secim8; }
    std::string sayfa10Dosya() override { return dosya10; }
    bool sayfa10YaziciSecenekleri() override { return yazici10; }
    bool sayfa10IndikatorSecenekleri() override { return indikator10; }

    KurPresenter& p;
    std::function<void(FakeKurView&)> script;
    int sayfa = 0;
    std::vector<int> gosterilen;
    bool bitti = false, iptalEdildi = false, durdu = false;
    std::vector<std::string> hatalar, sorular;
    bool cevap = true;
    FakeListe liste;
    std::vector<int> secili;
    std::string hosgeldin;
    bool yeni = true, evet6 = true, evet7 = true, evet9 = true;
    std::string sifre1, sifre2;
    int kodUzunluk = 0, kodSatirSayisi = 0;
    std::vector<std::string> kodlar;
    std::string dosya8, dosya10;
    Sayfa8Secimi secim8;
    bool yazici10 = true, indikator10 = true;

private:
    std::array<int, SAYFA_SAYISI> sonraki_{};
    std::array<int, SAYFA_SAYISI> onceki_{};
};

// A device a fake driver "finds": its family, serial number and division.
struct FakeCihaz {
    std::string aile;
    std::string seriNo;
    std::optional<std::string> taksimat;
};

// Drivers of named families that take devices of their family from a list, in order.
class FakeCihazlar {
public:
    explicit FakeCihazlar(std::vector<FakeCihaz> c) : cihazlar_(c.begin(), c.end()) {}
    std::optional<FakeCihaz> al(const std::string& aile)
    {
        std::unique_lock l(m_);
        cv_.wait(l, [&] { return !kilitli_; });
        ++denemeler_;
        for (auto it = cihazlar_.begin(); it != cihazlar_.end(); ++it) {
            if (it->aile == aile) {
                FakeCihaz c = *it;
                cihazlar_.erase(it);
                return c;
            }
        }
        return std::nullopt;
    }
    // Holds every probe until ac().
    void kilitle()
    {
        std::lock_guard l(m_);
        kilitli_ = true;
    }
    void ac()
    {
        std::lock_guard l(m_);
        kilitli_ = false;
        cv_.notify_all();
    }
    void ekle(FakeCihaz c)
    {
        std::lock_guard l(m_);
        cihazlar_.push_back(std::move(c));
    }
    int denemeler() const
    {
        std::lock_guard l(m_);
        return denemeler_;
    }

private:
    mutable std::mutex m_;
    std::condition_variable cv_;
    bool kilitli_ = false;
    std::deque<FakeCihaz> cihazlar_;
    int denemeler_ = 0;
};

// A driver of a real family (so the options file takes it) that "finds" the
// next device of its family from the list instead of probing ports.
template <class Aile>
class FakeIndikator : public Aile {
public:
    FakeIndikator(std::string aile, std::shared_ptr<FakeCihazlar> c) : aile_(std::move(aile)), c_(std::move(c)) {}
    bool ara() override
    {
        auto cihaz = c_->al(aile_);
        if (!cihaz)
            return false;
        this->setSeriNo(cihaz->seriNo);
        if (cihaz->taksimat)
            this->setTaksimat(Agirlik::fromString(*cihaz->taksimat));
        return true;
    }

protected:
    std::unique_ptr<Indikator> yeni() const override { return std::make_unique<FakeIndikator>(aile_, c_); }

private:
    std::string aile_;
    std::shared_ptr<FakeCihazlar> c_;
};

// Installs two fake families over `cihazlar` for the life of the object: "A"
// (R310 drivers) and "B" (Baykon drivers), tried in that order.
class FakeAileler {
public:
    explicit FakeAileler(std::vector<FakeCihaz> cihazlar)
        : cihazlar(std::make_shared<FakeCihazlar>(std::move(cihazlar)))
    {
        auto c = this->cihazlar;
        IndikatorArama::setAileler({[c] { return std::make_shared<FakeIndikator<FEXAR310Indikator>>("A", c); },
                                    [c] { return std::make_shared<FakeIndikator<BaykonIndikator>>("B", c); }});
    }
    ~FakeAileler() { IndikatorArama::setAileler({}); }
    std::shared_ptr<FakeCihazlar> cihazlar;
};

}  // namespace zozere::test
