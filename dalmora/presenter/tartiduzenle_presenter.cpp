/*
 * Two dialogs for correcting a stored weighing. The first reads a typed ticket number into fisno.
 * The second loads the weighing with id_ from the database and shows its plate, plus one code row
 * for each code field given, in that order. On OK it writes only the plate and the codes onto a
 * freshly loaded copy, inside a transaction. A weighing that is missing or marked deleted finishes
 * the edit dialog before it is shown; if this happens by OK, an error is shown instead.
 */
#include "dalmora/presenter/tartiduzenle_presenter.h"

#include <algorithm>

#include "dalmora/presenter/sayi.h"
#include "model/database.h"
#include "model/translation.h"
#include "presenter/viewfactory.h"

namespace zozere {

TartiDuzenleFisNoSorPresenter::TartiDuzenleFisNoSorPresenter(Presenter& parent) : DialogPresenter(&parent)
{
    view_ = ViewFactory<ITartiDuzenleFisNoSorView, TartiDuzenleFisNoSorPresenter&>::make(*this);
    goster();
}

void TartiDuzenleFisNoSorPresenter::tamamSecildi()
{
    if (!view_ || bitti_)
        return;
    const std::string text = view_->fisno();
    // Empty and unreadable input get different messages. Blanks alone are not empty here, so they
    // reach the second message once tamSayiOku trims them away.
    if (text.empty()) {
        view_->showError(FISNO_GIRIN);
        return;
    }
    // A sign is allowed, so "-5" is accepted as -5.
    std::optional<long long> n = tamSayiOku(text, true);
    if (!n) {
        view_->showError(GECERLI_FISNO_GIRIN);
        return;
    }
    fisno = *n;
    bitir();
}

namespace {

// The weighing's code of the field, empty when it has none.
std::string kodMetni(const CiftTarti& c, const KodAlan& alan, std::size_t sira)
{
    if (!c.kodlar())
        return {};
    const std::vector<Kod>& kodlar = *c.kodlar();
    // A code is first matched by its field's name, wherever it sits in the list.
    for (const Kod& k : kodlar)
        if (k.kodAlan() && k.kodAlan()->str() == alan.str())
            return k.str();
    // Otherwise the code at the same position is used, but only if it has no field. For example,
    // field 1 with codes [field A, no field "X"] gives "X" when A is not that field.
    return sira < kodlar.size() && !kodlar[sira].kodAlan() ? kodlar[sira].str() : std::string();
}

}  // namespace

TartiDuzenlePresenter::TartiDuzenlePresenter(Presenter& parent, std::vector<KodAlan> kodAlanlar, std::int64_t id)
    : DialogPresenter(&parent), kodAlanlar_(std::move(kodAlanlar)), id_(id)
{
    // The view has five rows, so further fields are dropped and are never shown or saved.
    if (kodAlanlar_.size() > static_cast<std::size_t>(ITartiDuzenleView::KOD_SATIRI))
        kodAlanlar_.resize(ITartiDuzenleView::KOD_SATIRI);
    view_ = ViewFactory<ITartiDuzenleView, TartiDuzenlePresenter&>::make(*this);
    try {
        {
            // Scoped so that the session ends before the view is filled.
            DatabaseOturumu oturum;
            ciftTarti_ = oturum->get_CiftTarti(id_);
        }
        // A missing weighing and a deleted one give the same not-found message.
        if (!ciftTarti_ || ciftTarti_->silinmis())
            throw ZozereException(FISNO_TARTI_YOK);
        // A weighing without a ticket number shows 0.
        view_->setFisNo(std::to_string(ciftTarti_->fisNo().value_or(0)));
        view_->setPlaka(ciftTarti_->plaka() ? ciftTarti_->plaka()->str() : std::string());
        for (std::size_t i = 0; i < kodAlanlar_.size(); ++i) {
            view_->setKodEtiket(static_cast<int>(i), kodAlanlar_[i].str() + ":");
            view_->setKod(static_cast<int>(i), kodMetni(*ciftTarti_, kodAlanlar_[i], i));
        }
    } catch (const std::exception& e) {
        // The dialog is marked finished and its view stopped and dropped before goster() is
        // reached, so it is never shown.
        reportError(*view_, e);
        bitti_ = true;
        view_->stop();
        view_ = nullptr;
        return;
    }
    goster();
}

void TartiDuzenlePresenter::tamamSecildi()
{
    if (!view_ || bitti_)
        return;
    Plaka plaka(view_->plaka());
    std::vector<Kod> kodlar;
    try {
        plaka.validate();
        for (std::size_t i = 0; i < kodAlanlar_.size(); ++i) {
            Kod k(kodAlanlar_[i], view_->kod(static_cast<int>(i)));
            // An empty row becomes an empty code without validation; a filled row must pass
            // validate().
            if (!k.bos())
                k.validate();
            // kodlar keeps one entry per shown row, empty ones included.
            kodlar.push_back(std::move(k));
        }
    } catch (const std::exception& e) {
        view_->showError(e.what());
        return;
    }
    Database& db = Database::getInstance();
    bool bulunamadi = false;
    try {
        DatabaseOturumu oturum(db);
        DatabaseIslemi islem(db);
        // Only the plate and the codes change, on the weighing as stored now.
        std::optional<CiftTarti> guncel = db.get_CiftTarti(id_);
        // The weighing may have been deleted since the dialog opened; then nothing is written and
        // commit() is not reached.
        bulunamadi = !guncel || guncel->silinmis();
        if (!bulunamadi) {
            guncel->setPlaka(plaka);
            guncel->setKodlar(kodlar);
            db.update_CiftTarti(*guncel);
            islem.commit();
        }
    } catch (const std::exception& e) {
        reportError(*view_, e);
        return;
    }
    // Checked after the session and the transaction are closed, so the error is shown outside
    // them.
    if (bulunamadi) {
        view_->showError(FISNO_TARTI_YOK);
        return;
    }
    bitir();
}

}  // namespace zozere
