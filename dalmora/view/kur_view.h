// The setup wizard's window: the toolkit's wizard with the pages Sayfa0 to Sayfa10.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <wx/wizard.h>

#include "dalmora/presenter/kur_view.h"
#include "view/windowview.h"

namespace zozere {

class KurInteractor;
class KurPresenter;

// One wizard page; its window name is "sayfa<index>".
class Sayfa : public wxWizardPageSimple {
public:
    using Duzen = wxSizer* (*)(wxWindow*, bool, bool);
    Sayfa(wxWizard* parent, int index, Duzen layout);
    int index() const noexcept { return index_; }
    // The page's first text, as the trace names the page.
    std::string baslik() const;

private:
    int index_;
};

class KurView : public view::WindowView<wxWizard, IKurView> {
public:
    KurView(KurPresenter& presenter, const std::string& programIsmi);
    ~KurView() override;

    // IView
    void start() override;
    void stop() override;

    // IKurView
    bool finished() const override { return finished_; }
    void setSonraki(int sayfa, int sonraki) override;
    void setOnceki(int sayfa, int onceki) override;
    void setHosgeldin(const std::string& metin) override;
    bool sayfa1Yeni() override;
    std::string sifre() override;
    std::string sifreTekrar() override;
    void sifreleriTemizle() override;
    void initKodAlanlar(int uzunluk, int satirSayisi, const std::vector<std::string>& satirlar) override;
    std::vector<std::string> kodAlanlar() override;
    bool sayfa6Evet() override;
    bool sayfa7Evet() override;
    bool sayfa9Evet() override;
    std::string sayfa8Dosya() override;
    Sayfa8Secimi sayfa8Secimi() override;
    std::string sayfa10Dosya() override;
    bool sayfa10YaziciSecenekleri() override;
    bool sayfa10IndikatorSecenekleri() override;
    void indikatorEkle(const std::string& ad, const std::string& adres, const std::string& seriNo,
                       const std::string& ceker, const std::string& taksimat) override;
    void tumIndikatorleriSil() override;
    std::vector<int> indikatorler() override;

    // What the interactor drives.
    Sayfa* sayfa(int index) const { return sayfalar_.at(static_cast<std::size_t>(index)); }
    int aktifSayfa() const;
    // Writes the trace's `page` event once the page is on the screen.
    void sayfaGosterildi(int index);
    void kodAlanEkle();
    void kodAlanSil();
    // Page 8's check boxes after a change of "Weighings" or "Code Field Values".
    void sayfa8Kurallari();
    // "Browse..." of page 8 or 10.
    void dosyaSec(int sayfa);

protected:
    std::vector<wxBitmap> waitImages() const override { return view::searchFrames(); }

private:
    template <class T>
    T* bul(int sayfa, int id) const;
    wxCheckBox* kutu(int sayfa, int id) const { return bul<wxCheckBox>(sayfa, id); }
    void kodSatiriEkle(const std::string& metin);

    std::array<Sayfa*, SAYFA_SAYISI> sayfalar_{};
    std::unique_ptr<KurInteractor> interactor_;
    std::string baslik_;
    bool finished_ = false;
    int kodUzunluk_ = 15;
    int kodSatirSayisi_ = 5;
    std::vector<std::pair<wxStaticText*, wxTextCtrl*>> kodSatirlari_;
};

}  // namespace zozere
