// The ticket-variable dialogs and the missed-weighing information dialog.
#pragma once

#include <string>

#include "dalmora/presenter/dialog_presenter.h"
#include "model/fisformat.h"
#include "model/tartikacirma.h"

namespace zozere {

// View of the Add dialog: both fields are read on OK, and the presenter trims the name.
class IDegiskenEkleView : public IView {
public:
    virtual std::string ad() const = 0;
    virtual std::string deger() const = 0;
};

// View of the Edit dialog: the name is only displayed, and the value is read back on OK.
class IDegiskenDuzenleView : public IView {
public:
    virtual void setAd(const std::string& ad) = 0;
    virtual std::string deger() const = 0;
    virtual void setDeger(const std::string& deger) = 0;
};

// Shows one missed-weighing record as four texts.
class ITartiKacirmaBilgiView : public IView {
public:
    virtual void setBilgi(const std::string& tarih, const std::string& op, const std::string& agirlik,
                          const std::string& aciklama) = 0;
};

class DegiskenEklePresenter : public DialogPresenter<IDegiskenEkleView> {
public:
    // Appends the new variable to the working ticket format.
    explicit DegiskenEklePresenter(Presenter& parent);
    // Rejects an empty name, a special variable name or an existing name; otherwise appends the
    // variable and closes.
    void tamamSecildi();
};

class DegiskenDuzenlePresenter : public DialogPresenter<IDegiskenDuzenleView> {
public:
    // The dialog runs inside this constructor, so `degisken` must stay valid and in place until it
    // returns.
    DegiskenDuzenlePresenter(Presenter& parent, TextDegisken& degisken);
    void tamamSecildi();

private:
    // A reference into the caller's variable list, changed in place on OK.
    TextDegisken& degisken_;
};

class TartiKacirmaBilgiPresenter : public DialogPresenter<ITartiKacirmaBilgiView> {
public:
    // Display only: there is no OK handler and nothing is written back.
    TartiKacirmaBilgiPresenter(Presenter& parent, const TartiKacirma& tartiKacirma);
};

}  // namespace zozere
