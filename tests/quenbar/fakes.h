// Fake views of the report program, driven by the tests through scripts that
// run where the real dialog would wait for the user.
#pragma once

#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "presenter/yazdir_presenter.h"
#include "quenbar/presenter/detayli_presenter.h"
#include "quenbar/presenter/ozet_presenter.h"
#include "quenbar/presenter/parametre_presenter.h"
#include "quenbar/presenter/quenbar_presenter.h"

namespace zozere::test::quenbar {

// What every fake records of IView.
template <class I>
class FakeBase : public I {
public:
    // Each error message is appended in call order, so a test can check both how many errors the
    // presenter showed and what they said.
    void showError(const std::string& m) override { errors.push_back(m); }
    void showInfo(const std::string& m) override { infos.push_back(m); }
    // Always answers yes, so any yes/no question lets the presenter go ahead.
    bool showYesNo(const std::string&) override { return true; }
    // Always gives the yes answer and never no or cancel.
    std::optional<bool> showYesNoCancel(const std::string&) override { return true; }
    // Records the question, then gives `okCancelAnswer`, which a test sets to false to act as the
    // user pressing Cancel.
    bool showOkCancel(const std::string& m) override
    {
        okCancels.push_back(m);
        return okCancelAnswer;
    }
    // The please-wait dialog returns at once; `onWait` may press its Cancel.
    void showWait(const std::string& m, std::function<void()> cancel) override
    {
        // The message is recorded before `onWait` runs, so a script that reads `waits` from inside
        // `onWait` already sees it.
        waits.push_back(m);
        // `onWait` receives the presenter's cancel callback; calling it acts as the user pressing
        // Cancel while the wait is shown.
        if (onWait)
            onWait(cancel);
    }
    // Does nothing, so no test can see whether the wait dialog was closed.
    void hideWait() override {}
    // There is no real window behind a fake, so the parent window is always null.
    wxWindow* window() override { return nullptr; }
    std::vector<std::string> waits;
    std::function<void(const std::function<void()>& cancel)> onWait;
    // Only marks the view as stopped; nothing else changes.
    void stop() override { stopped = true; }

    std::vector<std::string> errors, infos, okCancels;
    bool okCancelAnswer = true;
    bool stopped = false;
};

class FakeQuenbarView : public FakeBase<IQuenbarView> {
public:
    // Only sets `started`; unlike the other fakes, this view runs no script, so the test drives
    // the presenter itself.
    void start() override { started = true; }
    void cabukRaporEkle(const std::string& r) override { cabukRaporlar.push_back(r); }
    // Field names are kept in the order they arrive. Adding the same name twice lists it twice,
    // but its code list is overwritten.
    void uzmanKodAlanEkle(const std::string& a, const std::vector<std::string>& k) override
    {
        kodAlanSirasi.push_back(a);
        kodListeleri[a] = k;
    }
    void uzmanKodAlanSec(const std::string& a, const std::string& k) override { kodMetinleri[a] = k; }
    // `operator[]` inserts an empty text for a field that was never chosen, so an unknown field
    // reads back as "".
    std::string getUzmanKodAlan(const std::string& a) override { return kodMetinleri[a]; }
    void setUzmanPlakalar(std::vector<std::string> p) override { plakalar = std::move(p); }
    std::string getUzmanPlaka() override { return plaka; }
    void setUzmanPlaka(const std::string& p) override { plaka = p; }
    // The filter is stored as given, so a test can call `plakaFiltre` itself to see what the
    // presenter would let through.
    void setUzmanPlakaFilterFunc(KomboFiltre f) override { plakaFiltre = std::move(f); }
    void setUzmanOperatorler(const std::vector<std::string>& o) override { operatorler = o; }
    std::string getUzmanOperator() override { return op; }
    void setUzmanOperator(const std::string& o) override { op = o; }
    std::optional<DateTime> getUzmanBaslangicTarihSaati() override
    {
        // Gives the stored time only while the box is checked. Both boxes start checked (see
        // `baslangicIsaretli`), so a test must uncheck one to get no start time.
        return baslangicIsaretli ? std::optional<DateTime>(baslangic) : std::nullopt;
    }
    void setUzmanBaslangicTarihSaati(const DateTime& t) override { baslangic = t; }
    std::optional<DateTime> getUzmanBitisTarihSaati() override
    {
        return bitisIsaretli ? std::optional<DateTime>(bitis) : std::nullopt;
    }
    void setUzmanBitisTarihSaati(const DateTime& t) override { bitis = t; }
    void checkUzmanBaslangicTarihi(bool x) override { baslangicIsaretli = x; }
    void checkUzmanBitisTarihi(bool x) override { bitisIsaretli = x; }
    // Returns whatever the test put in `gecersiz`; an empty value means every field reads as
    // valid.
    std::optional<::zozere::quenbar::GecersizAlan> getUzmanGecersizAlan() override { return gecersiz; }
    // Only the field's `no` is kept, in call order, so a test can check which field was focused
    // and how often.
    void uzmanAlanaOdaklan(const ::zozere::quenbar::GecersizAlan& a) override { odaklar.push_back(a.no); }

    bool started = false;
    std::vector<std::string> cabukRaporlar, kodAlanSirasi, plakalar, operatorler;
    std::map<std::string, std::vector<std::string>> kodListeleri;
    std::map<std::string, std::string> kodMetinleri;
    std::string plaka, op;
    KomboFiltre plakaFiltre;
    DateTime baslangic, bitis;
    bool baslangicIsaretli = true, bitisIsaretli = true;
    // A field whose text is no date or time, and the fields given the keyboard.
    std::optional<::zozere::quenbar::GecersizAlan> gecersiz;
    std::vector<int> odaklar;
};

class FakeParametreView : public FakeBase<IParametreView> {
public:
    using Script = std::function<void(FakeParametreView&, ParametrePresenter&)>;
    // The presenter is held by reference and must outlive the view; `start` hands it to the
    // script.
    FakeParametreView(ParametrePresenter& p, std::vector<Parametre> params, Script s)
        : presenter(p), parametreler(std::move(params)), script(std::move(s))
    {
    }
    // The script runs in place of the dialog's modal wait and finishes before `start` returns.
    // With no script, the dialog acts as if it were closed untouched.
    void start() override
    {
        if (script)
            script(*this, presenter);
    }
    // The period buttons are read from `donem`; at most one matches, and a value matching none
    // makes all five false. For example, "buay" makes only `buay` true.
    bool bugun() override { return donem == "bugun"; }
    bool buhafta() override { return donem == "buhafta"; }
    bool buay() override { return donem == "buay"; }
    bool buyil() override { return donem == "buyil"; }
    bool manuel() override { return donem == "manuel"; }
    // `baslangic` is optional in its own right, so the result is empty when the box is unchecked
    // and also when it is checked but no time was ever set.
    std::optional<DateTime> getBaslangicTarihSaati() override { return baslangicIsaretli ? baslangic : std::nullopt; }
    void setBaslangicTarihSaati(const DateTime& t) override { baslangic = t; }
    std::optional<DateTime> getBitisTarihSaati() override { return bitisIsaretli ? bitis : std::nullopt; }
    void setBitisTarihSaati(const DateTime& t) override { bitis = t; }
    // An unknown parameter name inserts and returns an empty text.
    std::string getParametre(const std::string& e) override { return metinler[e]; }
    std::optional<::zozere::quenbar::GecersizAlan> gecersizAlan() override { return gecersiz; }
    void alanaOdaklan(const ::zozere::quenbar::GecersizAlan& a) override { odaklar.push_back(a.no); }

    ParametrePresenter& presenter;
    std::vector<Parametre> parametreler;
    Script script;
    std::string donem = "bugun";
    std::optional<DateTime> baslangic, bitis;
    // Unlike the Quenbar fake, both date boxes start unchecked here.
    bool baslangicIsaretli = false, bitisIsaretli = false;
    std::map<std::string, std::string> metinler;
    std::optional<::zozere::quenbar::GecersizAlan> gecersiz;
    std::vector<int> odaklar;
};

class FakeOzetView : public FakeBase<IOzetView> {
public:
    using Script = std::function<void(FakeOzetView&, OzetPresenter&)>;
    FakeOzetView(OzetPresenter& p, Script s) : presenter(p), script(std::move(s)) {}
    // The same as the parameter view: the script stands in for the user while the summary window
    // is open.
    void start() override
    {
        if (script)
            script(*this, presenter);
    }
    // Each setter keeps only the last value it was given.
    void setRaporAdi(const std::string& s) override { raporAdi = s; }
    void setRaporTarihSaati(const std::string& s) override { raporTarihSaati = s; }
    void setSayToplam(const std::string& s) override { say = s; }
    void setNetToplam(const std::string& s) override { net = s; }
    void setBekleyenToplam(const std::string& s) override { bekleyen = s; }
    void setGenelSayToplam(const std::string& s) override { genelSay = s; }
    void setGenelNetToplam(const std::string& s) override { genelNet = s; }
    void setKolonlar(const std::vector<std::string>& k) override { kolonlar = k; }
    void setCoklu(bool c) override { coklu = c; }
    // Name and value are paired and kept in call order.
    void parametreEkle(const std::string& a, const std::string& d) override { parametreler.emplace_back(a, d); }
    void kayitEkle(const std::vector<std::string>& k) override { kayitlar.push_back(k); }
    // Only counts calls, since this fake has no grid to copy.
    void kopyala() override { ++kopyalar; }

    OzetPresenter& presenter;
    Script script;
    std::string raporAdi, raporTarihSaati;
    // These are optional so that a total that was never set can be told from one set to an empty
    // text.
    std::optional<std::string> say, net, bekleyen, genelSay, genelNet;
    std::vector<std::string> kolonlar;
    std::optional<bool> coklu;
    std::vector<std::pair<std::string, std::string>> parametreler;
    std::vector<std::vector<std::string>> kayitlar;
    int kopyalar = 0;
};

class FakeDetayliView : public FakeBase<IDetayliView> {
public:
    using Script = std::function<void(FakeDetayliView&, DetayliPresenter&)>;
    FakeDetayliView(DetayliPresenter& p, Script s) : presenter(p), script(std::move(s)) {}
    void start() override
    {
        if (script)
            script(*this, presenter);
    }
    void setRaporAdi(const std::string& s) override { raporAdi = s; }
    void setRaporTarihSaati(const std::string& s) override { raporTarihSaati = s; }
    void setSayToplam(const std::string& s) override { say = s; }
    void setNetToplam(const std::string& s) override { net = s; }
    void setBekleyenToplam(const std::string& s) override { bekleyenToplam = s; }
    void setGenelSayToplam(const std::string& s) override { genelSay = s; }
    void setGenelNetToplam(const std::string& s) override { genelNet = s; }
    void setCokluSay(const std::string& s) override { cokluSay = s; }
    void setCokluNet(const std::string& s) override { cokluNet = s; }
    void setCoklu(bool c) override { coklu = c; }
    void setKolonlar(const std::vector<std::string>& k) override { kolonlar = k; }
    // The cell callback is kept for `boyanan` and `kopyala`, which read cells through it just as a
    // grid would.
    void setHucreGetirFunc(::zozere::quenbar::HucreFunc f) override { hucre = std::move(f); }
    // An empty row count is stored as 0 rows. Every call bumps `sonucDegisti`, so a call with 5
    // rows leaves `satirSayisi` at 5 and `sonucDegisti` at 1.
    void setRaporSonuc(std::optional<std::size_t> n) override
    {
        satirSayisi = n ? static_cast<int>(*n) : 0;
        ++sonucDegisti;
    }
    void setBekleyen(bool b) override { bekleyen = b; }
    void setKodAlanSay(int n) override { kodAlanSay = n; }
    // Besides the current value, every value is kept in order, so a test can check a
    // blank-then-show sequence such as true, false.
    void setGosterme(bool g) override
    {
        gosterme = g;
        gostermeGecmisi.push_back(g);
    }
    void tabloyuYenile() override { ++yenilemeler; }
    // Returns the row numbers the test placed in `secili`, as if the user had selected them.
    std::vector<int> seciliTartilar() override { return secili; }
    void parametreEkle(const std::string& a, const std::string& d) override { parametreler.emplace_back(a, d); }
    // Only the last selector is kept; a second call overwrites the first.
    void cokluParametreEkle(const std::string& a, const std::vector<std::string>& d) override
    {
        seciciAdi = a;
        seciciDegerleri = d;
    }
    // The grid's copy: the CSV as the grid would build it while it is blanked.
    void kopyala() override
    {
        // The blanked state is noted at the moment of copying, so a test can check the grid was
        // hidden while the CSV was built.
        kopyaSirasindaGosterme = gosterme;
        // The CSV is built from the current columns, row count and cell callback, just as the grid
        // itself would build it.
        kopya = ::zozere::quenbar::csvYap(kolonlar, satirSayisi, hucre);
    }
    void panoyaKoy(::zozere::quenbar::CsvMetni m) override
    {
        // The text is read into `kopya` before `m` is moved into `pano`, so tests that compare
        // `kopya` work the same whether the presenter copies through the grid or the clipboard.
        ++panoya;
        kopyaSirasindaGosterme = gosterme;
        if (birlestir)
            kopya = m.str();
        pano = std::move(m);
    }
    // What the grid would paint in a cell now.
    std::string boyanan(int i, int j) const
    {
        // A blanked grid, or one with no callback yet, paints nothing. A cell whose callback gives
        // no value also paints as "".
        if (gosterme || !hucre)
            return {};
        return hucre(i, j).value_or(std::string());
    }

    DetayliPresenter& presenter;
    Script script;
    std::string raporAdi, raporTarihSaati, seciciAdi;
    std::optional<std::string> say, net, bekleyenToplam, genelSay, genelNet, cokluSay, cokluNet;
    std::optional<bool> coklu;
    std::vector<std::string> kolonlar, seciciDegerleri;
    ::zozere::quenbar::HucreFunc hucre;
    // -1 marks a row count or field count that was never set, which a test can tell apart from a
    // set value of 0.
    int satirSayisi = -1, sonucDegisti = 0, kodAlanSay = -1, yenilemeler = 0;
    bool bekleyen = false, gosterme = false, kopyaSirasindaGosterme = false;
    std::vector<bool> gostermeGecmisi;
    std::vector<int> secili;
    std::vector<std::pair<std::string, std::string>> parametreler;
    std::optional<std::string> kopya;
    // What the presenter put on the clipboard; joined into `kopya` unless cleared.
    std::optional<::zozere::quenbar::CsvMetni> pano;
    // A test clears this flag to keep `kopya` as the grid's own copy and check `pano` on its own.
    bool birlestir = true;
    int panoya = 0;
};

// The print-progress dialog: shows until the worker hides it. `onShow` runs on
// the test's thread while the job is running (or has run).
class FakeYazdirView : public IYazdirView {
public:
    // `onShow` may be empty, in which case `showWait` only blocks.
    explicit FakeYazdirView(std::function<void(const std::string&)> onShow) : onShow_(std::move(onShow)) {}
    // The cancel callback is ignored. `onShow_` runs first, then the calling thread blocks until
    // `hideWait` runs, from any thread.
    void showWait(const std::string& mesaj, std::function<void()>) override
    {
        if (onShow_)
            onShow_(mesaj);
        std::unique_lock lock(m_);
        // The predicate is checked before sleeping, so if `hideWait` already ran, this returns at
        // once and the order of show and hide cannot deadlock.
        cv_.wait(lock, [&] { return hidden_; });
    }
    void hideWait() override
    {
        // The flag is set under the same mutex the waiter holds, so the wake-up cannot fall
        // between the waiter's check and its sleep.
        std::lock_guard lock(m_);
        hidden_ = true;
        cv_.notify_all();
    }

private:
    std::function<void(const std::string&)> onShow_;
    std::mutex m_;
    std::condition_variable cv_;
    // `hidden_` is never reset, so once the dialog is hidden, any later `showWait` returns right
    // after `onShow_`.
    bool hidden_ = false;
};

}  // namespace zozere::test::quenbar
