/*
 * Implements the manual-tare panel. The plate list is copied from the main presenter at
 * construction, and initView fills the plate combo, an empty weight and the division's unit. On
 * select, seceBasildi checks the plate, then the tare through daraOku. It then builds a manual
 * first weighing from the tare and switches the main window to an IkinciTartimPresenter for it.
 */
#include "vintesa/presenter/manueltarti_presenter.h"

#include "model/database.h"
#include "model/log.h"
#include "vintesa/presenter/ikincitartim_presenter.h"

namespace zozere {

ManuelTartiPresenter::ManuelTartiPresenter(VintesaPresenter& parent) : MenuPresenter(parent) { initData(); }

void ManuelTartiPresenter::initData() { plakalar_ = vintesa().plakalar; }

void ManuelTartiPresenter::initView()
{
    setView(ManuelTartiViewFactory::make(*this, vintesa().window()));
    std::vector<std::string> plakalar;
    for (const auto& p : plakalar_)
        plakalar.push_back(p.str());
    v()->setPlakalar(plakalar);
    v()->setPlaka("");
    v()->setPlakaMax(Plaka::MAX);
    v()->setPlakaFilterFunc(util::plakaFilterFunc);
    v()->setAgirlik("");
    auto taksimat = util::TAKSIMAT();
    v()->setBirim(taksimat ? taksimat->birim().value_or(std::string()) : std::string());
}

void ManuelTartiPresenter::butonlariGizle() { vintesa().view().hideAllButManuelTarti(); }

// Parses the trimmed text, then refuses values of 0 or below and values above MAX_DEGER (999999).
// Parse errors of the expected type give their own text. Any other exception is logged and
// reported as the generic invalid-weight message.
std::variant<Agirlik, std::string> ManuelTartiPresenter::daraOku(const std::string& metin)
{
    std::optional<Agirlik> dara;
    try {
        dara = Agirlik::fromString(util::trim(metin), true);
    } catch (const NotValidAgirlikException& e) {
        return std::string(e.what());
    } catch (const std::exception& e) {
        util::logException(e, "Dara okunamadı");
        return std::string(NotValidAgirlikException().what());
    }
    if (dara->deger() <= 0)
        return std::string(_(SIFIR));
    if (dara->deger() > MAX_DEGER)
        return std::string(_(COK_BUYUK));
    return *dara;
}

void ManuelTartiPresenter::seceBasildi()
{
    // Keeps the panel alive until this handler returns, since changeMenu below may replace it
    // while the handler is still running.
    auto self = shared_from_this();
    Isleyici isleyici(*this);
    // Does nothing while another handler runs, after the panel has closed, or without a view.
    if (!isleyici || !v())
        return;
    Plaka plaka(v()->plaka());
    try {
        plaka.validate();
    } catch (const ZozereException& e) {
        hataGoster(e.what());
        return;
    }
    auto okunan = daraOku(v()->agirlik());
    if (auto* mesaj = std::get_if<std::string>(&okunan)) {
        hataGoster(*mesaj);
        return;
    }
    const Agirlik& dara = std::get<Agirlik>(okunan);
    // A typed tare has no date-time or record number.
    const TekTarti birinci(dara, std::nullopt, std::nullopt, KOperator::getInstance(), TekTarti::FLAG_MANUEL);
    vintesa().changeMenu(std::make_shared<IkinciTartimPresenter>(
        vintesa(), ikinciTartimIcin(vintesa(), plaka, birinci, CiftTarti::FLAG_MANUEL)));
}

}  // namespace zozere
