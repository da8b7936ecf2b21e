/*
 * The administrator login. girisYap checksums the typed password and compares it with the one
 * stored in the database; the dialog finishes only on a match.
 */
#include "dalmora/presenter/yoneticigiris_presenter.h"

#include "model/database.h"
#include "model/translation.h"
#include "model/util.h"
#include "presenter/viewfactory.h"

namespace zozere {

YoneticiGirisPresenter::YoneticiGirisPresenter()
{
    view_ = ViewFactory<IYoneticiGirisView, YoneticiGirisPresenter&>::make(*this);
    goster();
}

void YoneticiGirisPresenter::girisYap()
{
    if (!view_ || bitti_)
        return;
    const std::string ozet = util::u_checksum(view_->sifre());
    std::optional<std::string> kayitli;
    try {
        DatabaseOturumu oturum;
        kayitli = oturum->get_DatabaseBilgi().yoneticiSifresi();
    } catch (const std::exception& e) {
        // A database error is shown and the dialog does not finish.
        reportError(*view_, e);
        return;
    }
    // A missing stored password never equals a checksum, so the login then fails.
    if (kayitli != ozet) {
        view_->showError(_("Wrong password."));
        return;
    }
    bitir();
}

}  // namespace zozere
