/*
 * Edits the codes of each code field, writing straight to the database. KodDuzenlePresenter keeps
 * the field list and a cache of their stored codes filled by refreshKod. Its actions start from
 * seciliAlan and, after a change, reload the cache and the list through yenile. Adding and
 * renaming run as child dialogs; the caller reads result() right after a child's constructor and
 * refreshes only when it is set. KodEklePresenter checks the typed name and writes through the
 * virtual yaz, which KodAdDuzenlePresenter turns from an insert into an update of the old code.
 */
#include "dalmora/presenter/kod_presenter.h"

#include <algorithm>

#include "model/database.h"
#include "model/log.h"
#include "model/translation.h"
#include "model/util.h"
#include "presenter/viewfactory.h"

namespace zozere {

KodDuzenlePresenter::KodDuzenlePresenter(Presenter& parent, std::vector<KodAlan> alanlar)
    : DialogPresenter(&parent), kodAlanlar(std::move(alanlar))
{
    view_ = ViewFactory<IKodDuzenleView, KodDuzenlePresenter&>::make(*this);
    refreshKod();
    std::vector<std::string> adlar;
    for (const KodAlan& k : kodAlanlar)
        adlar.push_back(k.str());
    view_->setKodAlanlar(adlar);
    if (!kodAlanlar.empty()) {
        view_->setKodAlan(0);
        kodAlanSecildi();
    }
    goster();
}

void KodDuzenlePresenter::refreshKod()
{
    try {
        DatabaseOturumu oturum;
        std::map<std::string, std::vector<Kod>> dict;
        for (const KodAlan& alan : kodAlanlar)
            dict[alan.str()] = oturum->getAll_Kod(alan);
        // The map is built aside and swapped in only when every field was read. On any failure the
        // cache is cleared, so seciliAlan returns none and the actions do nothing until a later
        // read succeeds.
        kodDict = std::move(dict);
    } catch (const std::exception& e) {
        util::logException(e, "Kodlar okunamadı");
        kodDict.reset();
    }
}

std::optional<std::pair<KodAlan, std::vector<Kod>>> KodDuzenlePresenter::seciliAlan() const
{
    // There is no answer after the dialog has ended, without a cache, or for an index outside
    // kodAlanlar. The codes returned are a copy of the cached ones.
    if (!view_ || bitti_ || !kodDict || kodDict->empty())
        return std::nullopt;
    std::optional<int> i = view_->kodAlan();
    if (!i || *i < 0 || *i >= static_cast<int>(kodAlanlar.size()))
        return std::nullopt;
    const KodAlan& alan = kodAlanlar[static_cast<std::size_t>(*i)];
    auto it = kodDict->find(alan.str());
    if (it == kodDict->end())
        return std::nullopt;
    return std::make_pair(alan, it->second);
}

void KodDuzenlePresenter::kodAlanSecildi()
{
    if (!view_ || bitti_)
        return;
    auto alan = seciliAlan();
    std::vector<std::pair<std::string, bool>> liste;
    if (alan) {
        for (const Kod& k : alan->second)
            if (!k.bos())
                liste.emplace_back(k.str(), k.gorunur());
        std::sort(liste.begin(), liste.end());
    }
    view_->setKodlar(liste);
}

void KodDuzenlePresenter::yenile()
{
    refreshKod();
    kodAlanSecildi();
}

void KodDuzenlePresenter::gorunurDegisti()
{
    auto alan = seciliAlan();
    if (!alan)
        return;
    std::map<std::string, bool> isaretler;
    // Every listed code is written with the check shown now, changed or not, in one transaction;
    // stored codes missing from the list are left alone.
    for (const auto& [ad, isaret] : view_->kodlar())
        isaretler[ad] = isaret;
    Database& db = Database::getInstance();
    try {
        DatabaseOturumu oturum(db);
        DatabaseIslemi islem(db);
        for (const Kod& k : alan->second) {
            if (k.bos())
                continue;
            auto it = isaretler.find(k.str());
            if (it == isaretler.end())
                continue;
            Kod yeni = k;
            yeni.setGorunur(it->second);
            db.update_Kod(k, yeni);
        }
        // If any update throws, the commit is skipped. The list is reloaded either way, so it
        // shows what is stored.
        islem.commit();
    } catch (const std::exception& e) {
        reportError(*view_, e);
    }
    yenile();
}

void KodDuzenlePresenter::ekleSecildi()
{
    auto alan = seciliAlan();
    if (!alan)
        return;
    KodEklePresenter ekle(*this, alan->first, alan->second);
    if (ekle.result())
        yenile();
}

void KodDuzenlePresenter::duzenleSecildi()
{
    auto alan = seciliAlan();
    if (!alan)
        return;
    std::optional<std::string> secili = view_->seciliKod();
    if (!secili)
        return;
    auto it = std::find_if(alan->second.begin(), alan->second.end(),
                           [&](const Kod& k) { return !k.bos() && k.str() == *secili; });
    if (it == alan->second.end())
        return;
    Kod k = *it;
    // The rename dialog starts from the check shown in the list, which may not be stored yet.
    for (const auto& [ad, isaret] : view_->kodlar())
        if (ad == *secili)
            k.setGorunur(isaret);
    KodAdDuzenlePresenter duzenle(*this, k, alan->second);
    if (duzenle.result())
        yenile();
}

void KodDuzenlePresenter::silSecildi()
{
    auto alan = seciliAlan();
    if (!alan)
        return;
    std::optional<std::string> secili = view_->seciliKod();
    if (!secili)
        return;
    if (!view_->showYesNo(format(_("WARNING!!!\nCode will be erased completely from all records.\nAre you sure you "
                                   "want to delete '%s' code?"),
                                 *secili)))
        return;
    // The code is named by its field and its text; after an error the list is still reloaded.
    try {
        DatabaseOturumu oturum;
        oturum->kodSil(Kod(alan->first, *secili));
    } catch (const std::exception& e) {
        reportError(*view_, e);
    }
    yenile();
}

void KodDuzenlePresenter::tumunuSilSecildi()
{
    auto alan = seciliAlan();
    if (!alan)
        return;
    if (!view_->showYesNo(
            _("WARNING!!!\nCode will be erased completely from all records.\nAre you sure you want to delete codes?")))
        return;
    try {
        DatabaseOturumu oturum;
        // Each code is deleted on its own, with no transaction: a failure stops the loop, and the
        // codes deleted before it stay deleted.
        for (const Kod& k : alan->second)
            if (!k.bos())
                oturum->kodSil(k);
    } catch (const std::exception& e) {
        reportError(*view_, e);
    }
    yenile();
}

KodEklePresenter::KodEklePresenter(Presenter& parent, KodAlan kodAlan, std::vector<Kod> kodlar)
    : KodEklePresenter(parent, std::move(kodAlan), std::move(kodlar), true)
{
    view_ = ViewFactory<IKodEkleView, KodEklePresenter&>::make(*this);
    goster();
}

KodEklePresenter::KodEklePresenter(Presenter& parent, KodAlan kodAlan, std::vector<Kod> kodlar, bool gorunur)
    : DialogPresenter(&parent), kodAlan_(std::move(kodAlan)), kodlar_(std::move(kodlar)), gorunur_(gorunur)
{
}

void KodEklePresenter::tamamSecildi()
{
    if (!view_ || bitti_)
        return;
    Kod yeni(kodAlan_, view_->ad(), gorunur_);
    // Checks in order: empty name, the code's own validation, the names given by the caller, then
    // the names stored now.
    if (yeni.str().empty()) {
        view_->showError(_("Please enter code name."));
        return;
    }
    try {
        yeni.validate();
    } catch (const std::exception& e) {
        view_->showError(e.what());
        return;
    }
    auto ayni = [&](const Kod& k) { return k.str() == yeni.str(); };
    if (std::any_of(kodlar_.begin(), kodlar_.end(), ayni)) {
        view_->showError(_("Code name already exists."));
        return;
    }
    Database& db = Database::getInstance();
    bool varmis = false;
    try {
        DatabaseOturumu oturum(db);
        DatabaseIslemi islem(db);
        // The field's codes as stored now: another program may have added the name.
        std::vector<Kod> kayitli = db.getAll_Kod(kodAlan_);
        varmis = std::any_of(kayitli.begin(), kayitli.end(), ayni);
        // The stored check and the write share one transaction; nothing is written or committed
        // when the name is found.
        if (!varmis) {
            yaz(yeni);
            islem.commit();
        }
    } catch (const std::exception& e) {
        reportError(*view_, e);
        return;
    }
    if (varmis) {
        view_->showError(_("Code name already exists."));
        return;
    }
    bitir();
}

void KodEklePresenter::yaz(const Kod& yeni) { Database::getInstance().insert_Kod(yeni); }

KodAdDuzenlePresenter::KodAdDuzenlePresenter(Presenter& parent, Kod k, std::vector<Kod> kodlar)
    : KodEklePresenter(parent, k.kodAlan().value_or(KodAlan()), std::move(kodlar), k.gorunur()), eski_(std::move(k))
{
    view_ = ViewFactory<IKodEkleView, KodAdDuzenlePresenter&>::make(*this);
    view_->setAd(eski_.str());
    goster();
}

// Replaces the old code with the new one instead of inserting.
void KodAdDuzenlePresenter::yaz(const Kod& yeni) { Database::getInstance().update_Kod(eski_, yeni); }

}  // namespace zozere
