// The administration program's dialogs: login, operators, codes, weighing edit,
// variables and the missed-weighing information.
#pragma once

#include <memory>
#include <string>

#include "dalmora/presenter/degisken_presenter.h"
#include "dalmora/presenter/kod_presenter.h"
#include "dalmora/presenter/operator_presenter.h"
#include "dalmora/presenter/tartiduzenle_presenter.h"
#include "dalmora/presenter/yoneticigiris_presenter.h"
#include "view/windowview.h"

class wxCheckListBox;

namespace zozere {

class StaticWrapText;

// A dialog that sizes itself before it is shown modally.
template <class I>
class OzelBoyutluDialog : public view::DialogView<I> {
public:
    using view::DialogView<I>::DialogView;
    void stop() override
    {
        durdu_ = true;
        if (this->IsModal())
            this->EndModal(wxID_CANCEL);
        else
            this->Destroy();
    }

protected:
    // `genislik` wide by the 4:3 rule, taller when the content needs it.
    void genislikleGoster(int genislik)
    {
        this->Fit();
        const int gereken = this->GetSize().GetHeight();
        view::sizeWindow(this, genislik);
        if (this->GetSize().GetHeight() < gereken)
            this->SetSize(genislik, gereken);
        view::centreDialog(this);
        // GTK's text fields are taller on screen than before it.
        this->CallAfter([this, genislik] {
            if (!this->GetSizer())
                return;
            const int h = this->ClientToWindowSize(this->GetSizer()->CalcMin()).GetHeight();
            if (this->GetSize().GetHeight() < h) {
                this->SetSize(genislik, h);
                this->Layout();
                view::centreDialog(this);
            }
        });
        modalGoster();
    }
    void modalGoster()
    {
        this->ShowModal();
        if (durdu_)
            this->Destroy();
    }

private:
    bool durdu_ = false;
};

class YoneticiGirisView : public view::DialogView<IYoneticiGirisView> {
public:
    explicit YoneticiGirisView(const std::string& programIsmi);
    std::string sifre() const override;
    void start() override;
};

class OperatorEkleView : public OzelBoyutluDialog<IOperatorEkleView> {
public:
    explicit OperatorEkleView(wxWindow* parent);
    std::string ad() const override;
    std::string sifre() const override;
    std::string sifreTekrar() const override;
    std::string birinciTartiSilebilir() const override;
    void start() override;
};

class OperatorDuzenleView : public OzelBoyutluDialog<IOperatorDuzenleView> {
public:
    explicit OperatorDuzenleView(wxWindow* parent);
    void setAd(const std::string& ad) override;
    std::string birinciTartiSilebilir() const override;
    void setBirinciTartiSilebilir(const std::string& secim) override;
    void start() override;
};

class SifreDegistirView : public view::DialogView<ISifreDegistirView> {
public:
    explicit SifreDegistirView(wxWindow* parent);
    void setAd(const std::string& ad) override;
    std::string sifre() const override;
    std::string sifreTekrar() const override;
    void start() override;
};

class KodDuzenleView : public OzelBoyutluDialog<IKodDuzenleView> {
public:
    explicit KodDuzenleView(wxWindow* parent);
    void setKodAlanlar(const std::vector<std::string>& adlar) override;
    void setKodAlan(int i) override;
    std::optional<int> kodAlan() const override;
    void setKodlar(const std::vector<std::pair<std::string, bool>>& kodlar) override;
    std::vector<std::pair<std::string, bool>> kodlar() const override;
    std::optional<std::string> seciliKod() const override;
    void start() override;

private:
    wxChoice* alan_;
    wxCheckListBox* kodlar_;
};

class KodEkleView : public OzelBoyutluDialog<IKodEkleView> {
public:
    KodEkleView(wxWindow* parent, const std::string& title);
    std::string ad() const override;
    void setAd(const std::string& ad) override;
    void start() override;

private:
    wxTextCtrl* ad_;
};

class TartiDuzenleFisNoSorView : public OzelBoyutluDialog<ITartiDuzenleFisNoSorView> {
public:
    explicit TartiDuzenleFisNoSorView(wxWindow* parent);
    std::string fisno() const override;
    void start() override;

private:
    wxTextCtrl* fisno_;
};

class TartiDuzenleView : public OzelBoyutluDialog<ITartiDuzenleView> {
public:
    explicit TartiDuzenleView(wxWindow* parent);
    void setFisNo(const std::string& fisNo) override;
    std::string plaka() const override;
    void setPlaka(const std::string& plaka) override;
    void setKodEtiket(int i, const std::string& etiket) override;
    std::string kod(int i) const override;
    void setKod(int i, const std::string& kod) override;
    void start() override;
};

class DegiskenEkleView : public view::DialogView<IDegiskenEkleView> {
public:
    explicit DegiskenEkleView(wxWindow* parent);
    std::string ad() const override;
    std::string deger() const override;
    void start() override;
};

class DegiskenDuzenleView : public view::DialogView<IDegiskenDuzenleView> {
public:
    explicit DegiskenDuzenleView(wxWindow* parent);
    void setAd(const std::string& ad) override;
    std::string deger() const override;
    void setDeger(const std::string& deger) override;
    void start() override;
};

class TartiKacirmaBilgiView : public view::DialogView<ITartiKacirmaBilgiView> {
public:
    explicit TartiKacirmaBilgiView(wxWindow* parent);
    void setBilgi(const std::string& tarih, const std::string& op, const std::string& agirlik,
                  const std::string& aciklama) override;
    void start() override;
};

}  // namespace zozere
