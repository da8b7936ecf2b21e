// The change-indicator dialog: searches the serial ports and, on OK, makes the
// selected indicators the configured ones of the working indicator options.
#pragma once

#include <memory>

#include "dalmora/presenter/indikatorarama.h"
#include "presenter/gui.h"
#include "presenter/presenter.h"
#include "presenter/viewfactory.h"

namespace zozere {

class IndikatorDegistirPresenter;

class IIndikatorDegistirView : public IView, public IIndikatorListesi {
public:
    // The focus to the list of found indicators.
    virtual void listeyeOdaklan() = 0;
};

// The dialog, made with its presenter and its parent window.
using IndikatorDegistirViewFactory = ViewFactory<IIndikatorDegistirView, IndikatorDegistirPresenter&, wxWindow*>;

class IndikatorDegistirPresenter : public Presenter {
public:
    // Shows the dialog over the parent's window, with a search started at once;
    // returns when the dialog has closed. result(): OK replaced the indicators.
    explicit IndikatorDegistirPresenter(Presenter* parent);
    ~IndikatorDegistirPresenter() override;

    void indikatorAra();
    void aramaIptal();
    bool indikatorAraniyor() const;
    void tamamSecildi();
    void close();
    wxWindow* window() const override;

private:
    IIndikatorDegistirView* view_ = nullptr;  // stopped, never deleted, by the presenter
    std::unique_ptr<IndikatorArama> arama_;
    gui::Guard guard_;
};

}  // namespace zozere
