/*
 * Fills the header and totals shared by a report's dialogs from a built report. baslikGoster
 * writes the name, the time (empty when the report has none) and each parameter line.
 * toplamlarGoster picks between the grand totals of a per-value report and the totals of a single
 * one, and each branch ends with setCoklu to show or hide the per-value part.
 */
#include "quenbar/presenter/rapor_baslik.h"

#include "model/util.h"

namespace zozere::quenbar {

std::string netMetni(const std::optional<Agirlik>& net) { return net ? net->str() : Agirlik(0).str(); }

void baslikGoster(IRaporBaslikView& v, const Rapor& rapor)
{
    v.setRaporAdi(rapor.ad());
    v.setRaporTarihSaati(rapor.tarihSaat() ? util::tarihSaatStr(*rapor.tarihSaat()) : std::string());
    for (const auto& [ad, deger] : rapor.parametreler())
        v.parametreEkle(ad, deger);
}

void toplamlarGoster(IRaporBaslikView& v, const Rapor& rapor)
{
    if (rapor.coklu()) {
        v.setGenelSayToplam(std::to_string(rapor.say()));
        v.setGenelNetToplam(netMetni(rapor.net()));
        v.setCoklu(true);
        return;
    }
    // A report with no result shows a count of 0, and its net goes through netMetni, so it shows
    // as Agirlik(0).
    const long long say = rapor.raporSonuc() ? rapor.raporSonuc()->say() : 0;
    if (rapor.bekleyen()) {
        v.setBekleyenToplam(std::to_string(say));
    } else {
        v.setSayToplam(std::to_string(say));
        v.setNetToplam(netMetni(rapor.raporSonuc() ? rapor.raporSonuc()->net() : std::nullopt));
    }
    v.setCoklu(false);
}

}  // namespace zozere::quenbar
