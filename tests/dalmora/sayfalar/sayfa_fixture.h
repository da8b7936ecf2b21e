// Fakes of the import dialogs and the print-progress view, and the fixture of
// the tests of pages 7 to 13 (the administration program started on a
// temporary installation, every dialog a fake).
#pragma once

#include <condition_variable>
#include <mutex>

#include "dalmora/fakes.h"
#include "dalmora/presenter/aktarma_presenter.h"
#include "presenter/yazdir_presenter.h"

namespace zozere::test {

// The path field, and where each refusal sent the focus: the field and the
// number of messages shown before.
template <class I>
struct FakeImport : FakeView<I> {
    std::string yol;
    std::vector<std::pair<std::string, std::size_t>> odaklar;
    std::string dosya() const override { return yol; }
    void dosyaOdakla() override { odakla("file"); }

protected:
    void odakla(const char* alan) { odaklar.emplace_back(alan, ekran().mesajlar.size()); }
};

struct FakeCfgImport : FakeImport<ICfgImportView> {
    using Arayuz = ICfgImportView;
    bool yazici = true, indikator = true;
    bool yaziciSecenekleri() const override { return yazici; }
    bool indikatorSecenekleri() const override { return indikator; }
};

struct FakeDbImport : FakeImport<IDbImportView> {
    using Arayuz = IDbImportView;
    // plakalar, operatorler, kodAlanDegerleri, yoneticiSifresi, baslik, siradakiFisNo, sabitDaralar, tartiKacirma
    bool kutu[8] = {true, true, true, true, true, true, true, true};
    void yalniz(int i)
    {
        for (bool& k : kutu)
            k = false;
        kutu[i] = true;
    }
    bool plakalar() const override { return kutu[0]; }
    bool operatorler() const override { return kutu[1]; }
    bool kodAlanDegerleri() const override { return kutu[2]; }
    bool yoneticiSifresi() const override { return kutu[3]; }
    bool baslik() const override { return kutu[4]; }
    bool siradakiFisNo() const override { return kutu[5]; }
    bool sabitDaralar() const override { return kutu[6]; }
    bool tartiKacirma() const override { return kutu[7]; }
    void sabitDaralarOdakla() override { odakla("tares"); }
    void tartiKacirmaOdakla() override { odakla("missed"); }
};

struct FakeFisFormatImport : FakeImport<IFisFormatImportView> {
    using Arayuz = IFisFormatImportView;
    bool giris = true, cikis = true, degisken = true;
    bool girisFisiFormati() const override { return giris; }
    bool cikisFisiFormati() const override { return cikis; }
    bool degiskenler() const override { return degisken; }
};

using CfgImportDialog = Dialog<FakeCfgImport, CfgImportPresenter>;
using DbImportDialog = Dialog<FakeDbImport, DbImportPresenter>;
using FisFormatImportDialog = Dialog<FakeFisFormatImport, FisFormatImportPresenter>;

// The print-progress dialog: open until the job ends; cancels at once when asked.
class FakeYazdirView : public IYazdirView {
public:
    explicit FakeYazdirView(bool iptal) : iptal_(iptal) {}
    void showWait(const std::string& m, std::function<void()> cancel) override
    {
        ekran().mesajlar.emplace_back("waiting", m);
        if (iptal_)
            cancel();
        std::unique_lock l(mutex_);
        cv_.wait(l, [this] { return bitti_; });
    }
    void hideWait() override
    {
        std::lock_guard l(mutex_);
        bitti_ = true;
        cv_.notify_all();
    }

private:
    bool iptal_;
    std::mutex mutex_;
    std::condition_variable cv_;
    bool bitti_ = false;
};

class SayfaTest : public DalmoraTest {
protected:
    void SetUp() override
    {
        DalmoraTest::SetUp();
        for (auto f : {&CfgImportDialog::temizle, &DbImportDialog::temizle, &FisFormatImportDialog::temizle,
                       &CfgImportDialog::kur, &DbImportDialog::kur, &FisFormatImportDialog::kur})
            f();
        YazdirViewFactory::install([this](wxWindow*) -> IYazdirView* {
            ++baskiSayisi;
            return new FakeYazdirView(baskiIptal);
        });
    }
    void TearDown() override
    {
        YazdirViewFactory::install({});
        for (auto f : {&CfgImportDialog::temizle, &DbImportDialog::temizle, &FisFormatImportDialog::temizle})
            f();
        DalmoraTest::TearDown();
    }

    // What the fakes showed of one kind.
    std::vector<std::string> mesajlar(const std::string& tur) const
    {
        std::vector<std::string> v;
        for (const auto& [t, m] : ekran().mesajlar)
            if (t == tur)
                v.push_back(m);
        return v;
    }

    int baskiSayisi = 0;
    bool baskiIptal = false;
};

}  // namespace zozere::test
