// The base of the panels with With Ticket and Without Ticket.
#pragma once

#include "vintesa/view/menu_view.h"
#include "vintesa/wdr/vintesa_panels_wdr.h"

namespace zozere {

template <class I>
class TartiView : public MenuView<I> {
public:
    using MenuView<I>::MenuView;

    void setFisNo(const std::string& fisNo) override
    {
        // Stored before the label is written, so izFisNo gives the last number set even when no
        // label is found.
        fisNo_ = fisNo;
        if (panelview::etiketYaz(this->FindWindow(vintesa_panels_wdr::ID_FIS_NO), fisNo) && this->izde())
            uitrace::write("ticketNumber", {{"name", this->izAdi()}, {"fisNo", fisNo}});
    }
    void setFisli(bool etkin) override { butonAyarla(fisli_, vintesa_panels_wdr::ID_FISLI, etkin); }
    void setFissiz(bool etkin) override { butonAyarla(fissiz_, vintesa_panels_wdr::ID_FISSIZ, etkin); }
    // These panels need nothing prepared.
    void initTarti() override {}

protected:
    std::string izFisNo() const override { return fisNo_; }
    void izButonlar() override
    {
        auto durum = [this](int id) {
            wxWindow* w = this->FindWindow(id);
            return w && w->IsEnabled();
        };
        uitrace::write("buttons", {{"withTicket", durum(vintesa_panels_wdr::ID_FISLI)},
                                   {"withoutTicket", durum(vintesa_panels_wdr::ID_FISSIZ)}});
    }

private:
    // One SonDeger per button, so each keeps its own newest state. The posted call may run after
    // the panel has closed, so it checks kapandi. The buttons trace is written only when
    // butonDurumu returns true and tracing is on.
    void butonAyarla(SonDeger<bool>& setter, int id, bool etkin)
    {
        setter.ayarla(this->poster(), etkin, [this, id](bool e) {
            if (this->kapandi())
                return;
            if (panelview::butonDurumu(dynamic_cast<wxButton*>(this->FindWindow(id)), e) && this->izde())
                izButonlar();
        });
    }

    std::string fisNo_;
    SonDeger<bool> fisli_;
    SonDeger<bool> fissiz_;
};

}  // namespace zozere
