// The administration program's screenshot programs: a camera that photographs
// each modal dialog as it opens and then plays a script for its title.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/textctrl.h>

#include "../support/screenshot.h"
#include "view/wxcompat.h"

namespace zozere::test {

// Pressing a button of `w` by its id, as its handler on `w` sees it.
inline void tikla(wxWindow& w, int id)
{
    wxCommandEvent e(wxEVT_BUTTON, id);
    e.SetEventObject(&w);
    w.GetEventHandler()->ProcessEvent(e);
}

inline void yaz(wxWindow& w, const char* ad, const std::string& metin)
{
    if (auto* t = dynamic_cast<wxTextCtrl*>(w.FindWindow(ad)))
        t->ChangeValue(wxs(metin));
}

// Photographs each modal dialog as it opens, into `klasor`, then runs what the
// script says for its title (by default Cancel, or Close). Titles met twice get
// "_2" appended to the name; their script is looked up as "title#2".
class Camera : public wxModalDialogHook {
public:
    explicit Camera(std::filesystem::path klasor) : klasor_(std::move(klasor)) {}

    std::map<std::string, std::function<void(wxDialog&)>> betik;
    std::map<std::string, std::string> adlar;
    std::map<std::string, int> sayac;

protected:
    int Enter(wxDialog* d) override
    {
        // The dialog is photographed once it has been painted at the size it
        // has then: a window shown and resized by the window system after
        // ShowModal is otherwise caught half drawn.
        auto boya = std::make_shared<Boyama>();
        d->Bind(wxEVT_SIZE, [boya](wxSizeEvent& e) {
            e.Skip();
            boya->boyandi = false;
        });
        d->Bind(wxEVT_PAINT, [d, boya](wxPaintEvent& e) {
            e.Skip();
            boya->boyandi = true;
            boya->boyut = d->GetSize();
        });
        bekle(d, boya, 0);
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}

private:
    struct Boyama {
        bool boyandi = false;
        wxSize boyut;
    };

    // Rounds of pending events until the last paint was at the present size.
    void bekle(wxDialog* d, std::shared_ptr<Boyama> boya, int tur)
    {
        d->CallAfter([this, d, boya, tur] {
            const bool hazir = d->IsShownOnScreen() && boya->boyandi && boya->boyut == d->GetSize();
            if (hazir || tur > 20000)
                cek(d);
            else
                bekle(d, boya, tur + 1);
        });
    }

    void cek(wxDialog* d)
    {
        const std::string baslik = utf8(d->GetTitle());
        const int n = ++sayac[baslik];
        std::string ad = adlar.count(baslik) ? adlar[baslik] : baslik;
        if (n > 1)
            ad += "_" + std::to_string(n);
        capture(*d, klasor_, ad, 50);
        auto it = betik.find(n > 1 ? baslik + "#" + std::to_string(n) : baslik);
        if (it != betik.end())
            it->second(*d);
        else
            tikla(*d, d->FindWindow(wxID_CANCEL) ? wxID_CANCEL : wxID_CLOSE);
    }

    std::filesystem::path klasor_;
};

}  // namespace zozere::test
