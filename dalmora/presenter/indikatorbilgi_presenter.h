// The indicator information dialog: one configured indicator and its nickname.
#pragma once

#include <memory>
#include <string>

#include "presenter/presenter.h"
#include "presenter/viewfactory.h"

namespace zozere {

class Indikator;
class IndikatorBilgiPresenter;

class IIndikatorBilgiView : public IView {
public:
    virtual void setIndikatorNo(const std::string& no) = 0;
    virtual void setIndikator(const std::string& metin) = 0;
    virtual std::string indikatorTakmaIsim() = 0;
    virtual void setIndikatorTakmaIsim(const std::string& isim) = 0;
    virtual void setIndikatorTakmaIsimMax(int uzunluk) = 0;
};

using IndikatorBilgiViewFactory = ViewFactory<IIndikatorBilgiView, IndikatorBilgiPresenter&, wxWindow*>;

class IndikatorBilgiPresenter : public Presenter {
public:
    // `indNo` counts from 1; `ind` belongs to the working indicator options.
    // Shows the dialog over the parent's window; returns when it has closed.
    // result(): OK stored a nickname.
    IndikatorBilgiPresenter(Presenter* parent, int indNo, std::shared_ptr<Indikator> ind);
    ~IndikatorBilgiPresenter() override;

    void tamamSecildi();
    void close();
    wxWindow* window() const override;

private:
    IIndikatorBilgiView* view_ = nullptr;  // stopped, never deleted, by the presenter
    std::shared_ptr<Indikator> indikator_;
};

}  // namespace zozere
