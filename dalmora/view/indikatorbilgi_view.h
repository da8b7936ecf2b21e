// The indicator information dialog.
#pragma once

#include <memory>

#include "dalmora/presenter/indikatorbilgi_presenter.h"
#include "view/windowview.h"

namespace zozere {

class IndikatorBilgiInteractor;

class IndikatorBilgiView : public view::DialogView<IIndikatorBilgiView> {
public:
    IndikatorBilgiView(IndikatorBilgiPresenter& presenter, wxWindow* parent);
    ~IndikatorBilgiView() override;

    void start() override;
    void setIndikatorNo(const std::string& no) override;
    void setIndikator(const std::string& metin) override;
    std::string indikatorTakmaIsim() override;
    void setIndikatorTakmaIsim(const std::string& isim) override;
    void setIndikatorTakmaIsimMax(int uzunluk) override;

private:
    wxTextCtrl* alan() const;
    std::unique_ptr<IndikatorBilgiInteractor> interactor_;
};

}  // namespace zozere
