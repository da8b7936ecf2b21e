// A generated installation, fake views for every window of the report program,
// a fixed clock, a queue for posted calls and a recording printer.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "fakes.h"
#include "fixture_data.h"
#include "kurulum.h"
#include "model/printer.h"
#include "model/printjob.h"
#include "testenv.h"

namespace zozere::test::quenbar {

// A job that records the weighings it read, on the thread that runs it.
class KayitIsi : public PrintJob {
public:
    explicit KayitIsi(std::function<void()> govde) : govde_(std::move(govde)) {}
    bool step() override
    {
        if (bitti_)
            return false;
        bitti_ = true;
        govde_();
        return true;
    }
    void close() noexcept override {}

private:
    std::function<void()> govde_;
    bool bitti_ = false;
};

class KayitYazici : public Printer {
public:
    void isReady() override
    {
        if (!hazirDegil.empty())
            throw PrinterException(hazirDegil);
    }
    std::unique_ptr<PrintJob> girisTartiFisi(const CiftTarti& c, bool tekrar) override { return fisIsi(c, tekrar, false); }
    std::unique_ptr<PrintJob> cikisTartiFisi(const CiftTarti& c, bool tekrar) override { return fisIsi(c, tekrar, true); }
    std::unique_ptr<PrintJob> ozetRapor(const Rapor& r) override
    {
        return std::make_unique<KayitIsi>([this, &r] {
            ozetler.push_back(r.ad());
            if (!isHatasi.empty())
                throw PrinterException(isHatasi);
        });
    }
    std::unique_ptr<PrintJob> detayliRapor(const Rapor& r, const std::vector<KodAlan>&,
                                           const std::optional<RaporSonuc>& s) override
    {
        return std::make_unique<KayitIsi>([this, &r, s] {
            std::vector<std::int64_t> ids;
            if (s && s->ciftTartilar())
                for (std::size_t i = 0; i < s->ciftTartilar()->size(); ++i)
                    ids.push_back(*s->ciftTartilar()->at(i).id());
            detaylar.push_back({r.ad(), ids});
            if (!isHatasi.empty())
                throw PrinterException(isHatasi);
        });
    }

    struct Fis {
        std::int64_t id;
        bool tekrar, cikis;
    };
    std::string hazirDegil, isHatasi;
    std::vector<std::string> ozetler;
    std::vector<std::pair<std::string, std::vector<std::int64_t>>> detaylar;
    std::vector<Fis> fisler;

private:
    std::unique_ptr<PrintJob> fisIsi(const CiftTarti& c, bool tekrar, bool cikis)
    {
        const std::int64_t id = *c.id();
        return std::make_unique<KayitIsi>([this, id, tekrar, cikis] { fisler.push_back({id, tekrar, cikis}); });
    }
};

class QuenbarTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the installation; the weighings' totals are the test's own sums.
    void kur(const KurulumVerisi& v)
    {
        veri = v;
        kurulumYap(root.path(), v);
    }
    // Starts the program on the fake main window (its start returns at once).
    void baslat();
    // Puts the recording printer in both roles.
    void yaziciTak();
    // Runs the calls posted to the GUI thread so far.
    void postalananlariCalistir();

    // The parameter dialog's default script: pick `secim` for the parameter and
    // `donem` as the period, then Give Report.
    void parametreSec(std::string secim, std::string donem = "buyil")
    {
        parametreScript = [secim, donem](FakeParametreView& v, ParametrePresenter& p) {
            for (const Parametre& par : v.parametreler)
                v.metinler[par.etiket] = secim;
            v.donem = donem;
            p.raporVer();
        };
    }

    TempDir root;
    KurulumVerisi veri;
    std::unique_ptr<QuenbarPresenter> presenter;
    std::unique_ptr<FakeQuenbarView> anaView;
    FakeParametreView::Script parametreScript;
    FakeOzetView::Script ozetScript;
    FakeDetayliView::Script detayliScript;
    std::vector<std::unique_ptr<FakeParametreView>> parametreViews;
    std::vector<std::unique_ptr<FakeOzetView>> ozetViews;
    std::vector<std::unique_ptr<FakeDetayliView>> detayliViews;
    std::function<void(const std::string&)> yazdirirken;
    std::vector<std::string> yazdirMesajlari;
    std::shared_ptr<KayitYazici> yazici;
    std::deque<std::function<void()>> postalar;
    std::string savedRoot;
    DateTime saat{2026, 12, 16, 14, 30, 15};  // a Wednesday
};

}  // namespace zozere::test::quenbar

