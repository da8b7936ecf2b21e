// The change-indicator dialog.
#pragma once

#include <memory>

#include "dalmora/presenter/indikatordegistir_presenter.h"
#include "view/windowview.h"

namespace zozere {

class IndikatorDegistirInteractor;
class MyCheckListCtrl;

class IndikatorDegistirView : public view::DialogView<IIndikatorDegistirView> {
public:
    IndikatorDegistirView(IndikatorDegistirPresenter& presenter, wxWindow* parent);
    ~IndikatorDegistirView() override;

    void indikatorEkle(const std::string& ad, const std::string& adres, const std::string& seriNo,
                       const std::string& ceker, const std::string& taksimat) override;
    void tumIndikatorleriSil() override;
    std::vector<int> indikatorler() override;
    void listeyeOdaklan() override;

protected:
    std::vector<wxBitmap> waitImages() const override { return view::searchFrames(); }

private:
    MyCheckListCtrl* liste() const;
    std::unique_ptr<IndikatorDegistirInteractor> interactor_;
};

}  // namespace zozere
