// The administration program's main window: menus, toolbar and the tree book
// of the fourteen settings pages.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <wx/scrolwin.h>

#include "dalmora/presenter/idalmora_view.h"
#include "view/windowview.h"

// The wx and project classes below are only forward-declared. The header holds nothing but
// pointers and references to them, and those need no complete type.
class wxTreebook;
class wxSpinCtrl;

namespace zozere {

class DalmoraInteractor;
class MyListCtrl;
class StaticWrapText;
class YaziciSayfasi;
class IndikatorSayfasi;
class IndikatorAramaSayfasi;
class FisFormatiSayfasi;
class FisSablonuSayfasi;
class BilgiAktarmaSayfasi;

// The main window implements IDalmoraView. The presenter fills and reads the settings pages
// through these overrides and never touches the wx controls itself.
class DalmoraView : public view::FrameView<IDalmoraView> {
public:
    // installDalmoraViews passes ZozereApp's program name here. No parent window is given, unlike
    // the dialogs, which open over the presenter's parent window.
    explicit DalmoraView(const std::string& programIsmi);
    // The destructor is declared out of line because interactor_ is a unique_ptr to
    // DalmoraInteractor, which is only forward-declared here. Deleting it needs the complete type,
    // so the destructor must be defined where that type is known.
    ~DalmoraView() override;

    // This dereferences interactor_ without a check. The view maker calls interactor().install
    // right after constructing the view, so the constructor must already have created the
    // interactor.
    DalmoraInteractor& interactor() { return *interactor_; }

    void start() override;
    void stop() override;

    wxTreebook* book() const { return book_; }
    wxWindow* sayfa(int i) const;
    // Returns std::optional, so callers must handle the empty case before using an index.
    std::optional<int> seciliOperator() const;
    std::optional<int> seciliSupheliDurum() const;
    // The page accessors below dereference pointers that start as nullptr. Calling one before its
    // page has been assigned is undefined behaviour.
    YaziciSayfasi& yaziciSayfasi() const { return *yazici_; }
    IndikatorSayfasi& indikatorSayfasi() const { return *indikator_; }
    IndikatorAramaSayfasi& indikatorAramaSayfasi() const { return *indikatorArama_; }
    FisFormatiSayfasi& fisFormatiSayfasi() const { return *fisFormati_; }
    // The entry and exit ticket pages are two instances of the same FisSablonuSayfasi class.
    FisSablonuSayfasi& girisSayfasi() const { return *giris_; }
    FisSablonuSayfasi& cikisSayfasi() const { return *cikis_; }
    BilgiAktarmaSayfasi& bilgiAktarmaSayfasi() const { return *bilgiAktarma_; }

    void setVeritabani(const std::string& text) override;
    void operatorEkle(const std::string& no, const std::string& ad, const std::string& hak) override;
    void tumOperatorleriSil() override;
    void satirEkle(const std::string& text, bool genis, bool dar) override;
    void satirSil() override;
    void tumSatirlariSil() override;
    void baslikOdakla() override;
    std::vector<BaslikSatiri> satirlar() const override;
    std::string yoneticiSifresi() const override;
    void setYoneticiSifresi(const std::string& s) override;
    std::string yoneticiSifresiTekrar() const override;
    void setYoneticiSifresiTekrar(const std::string& s) override;
    int siradakiFisno() const override;
    void setSiradakiFisno(int n) override;
    std::string hafizaNo() const override;
    bool tartiKacirmaAktif() const override;
    void setTartiKacirmaAktif(bool a) override;
    long long belirleyiciAgirlik() const override;
    void setBelirleyiciAgirlik(long long deger) override;
    void setBelirleyiciAgirlikBirim(const std::string& birim) override;
    void supheliDurumEkle(const std::string& tarih, const std::string& op, const std::string& agirlik,
                          const std::string& aciklama) override;
    void tumSupheliDurumlariSil() override;

    std::string fisYazicisi() const override;
    void setFisYazicisi(const std::string& etiket) override;
    std::string raporYazicisi() const override;
    void setRaporYazicisi(const std::string& etiket) override;
    std::string epsonPort() const override;
    void setEpsonPort(const std::string& port) override;
    void setEpsonPortlar(const std::vector<std::string>& portlar) override;
    std::string epsonKagitBoyu() const override;
    void setEpsonKagitBoyu(const std::string& boy) override;
    void setEpsonKagitBoylari(const std::vector<std::string>& boylar) override;
    void indikatorEkle(const std::string& i, const std::string& ad, const std::string& takmaIsim) override;
    void tumIndikatorleriSil() override;
    bool surekliIndikatorAra() const override;
    void setSurekliIndikatorAra(bool a) override;
    std::vector<std::string> indikatorAranmayacakAdresler() const override;
    void setIndikatorAranmayacakAdresler(const std::vector<std::string>& a) override;
    std::vector<std::string> indikatorAranacakAdresler() const override;
    void setIndikatorAranacakAdresler(const std::vector<std::string>& a) override;
    std::vector<std::string> indikatorAranmayacakSeciliAdresler() const override;
    std::vector<std::string> indikatorAranacakSeciliAdresler() const override;
    void indikatorAranmayacakAdresEkle(const std::string& adres) override;
    void indikatorAranmayacakAdresCikar(const std::string& adres) override;
    void indikatorAranacakAdresEkle(const std::string& adres) override;
    void indikatorAranacakAdresCikar(const std::string& adres) override;
    void degiskenEkle(const std::string& ad, const std::string& deger) override;
    void tumDegiskenleriSil() override;
    void degiskenCikar(int i) override;
    std::string girisTartiFisiFormati() const override;
    void setGirisTartiFisiFormati(const std::string& s) override;
    std::string cikisTartiFisiFormati() const override;
    void setCikisTartiFisiFormati(const std::string& s) override;
    std::string exportDbYolGetir(const std::string& file, const std::string& ext) override;
    std::string exportCfgYolGetir(const std::string& file, const std::string& ext) override;
    std::string exportFisFormatYolGetir(const std::string& file, const std::string& ext) override;

private:
    // Holds the controls of one title row: the text field plus two check boxes. They mirror
    // satirEkle's text, genis and dar parameters.
    struct Satir {
        wxTextCtrl* text;
        wxCheckBox* genis;
        wxCheckBox* dar;
    };
    void sayfalariEkle();
    void baslikYerlestir();
    void sayfaGosterildi(int i);

    // The view owns its interactor, which lives and dies with the window. The dialogs, by
    // contrast, use a temporary interactor only to install it.
    std::unique_ptr<DalmoraInteractor> interactor_;
    wxTreebook* book_ = nullptr;
    // The pages in the order they are held, alongside the tree book that shows them.
    std::vector<wxWindow*> sayfalar_;
    StaticWrapText* veritabani_ = nullptr;
    MyListCtrl* operatorler_ = nullptr;
    wxWindow* baslikSayfasi_ = nullptr;
    wxScrolledWindow* satirAlani_ = nullptr;
    wxFlexGridSizer* satirSizer_ = nullptr;
    // Holds one Satir for each row added to the title area.
    std::vector<Satir> satirlar_;
    wxTextCtrl* sifre1_ = nullptr;
    wxTextCtrl* sifre2_ = nullptr;
    wxSpinCtrl* fisno_ = nullptr;
    wxTextCtrl* hafizaNo_ = nullptr;
    wxCheckBox* aktif_ = nullptr;
    wxSpinCtrl* belirleyici_ = nullptr;
    wxStaticText* birim_ = nullptr;
    MyListCtrl* supheli_ = nullptr;
    YaziciSayfasi* yazici_ = nullptr;
    IndikatorSayfasi* indikator_ = nullptr;
    IndikatorAramaSayfasi* indikatorArama_ = nullptr;
    FisFormatiSayfasi* fisFormati_ = nullptr;
    FisSablonuSayfasi* giris_ = nullptr;
    FisSablonuSayfasi* cikis_ = nullptr;
    BilgiAktarmaSayfasi* bilgiAktarma_ = nullptr;
    // Both flags start false.
    bool basladi_ = false;
    bool hazir_ = false;
};

// Installs the makers of every view of the administration program.
void installDalmoraViews();

}  // namespace zozere
