// The administration program's screenshot programs: a camera that photographs
// each modal dialog as it opens and then plays a script for its title.
#pragma once

#include <functional>
#include <map>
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
        // Twice: the dialog may still resize itself in its first idle.
        d->CallAfter([this, d] { d->CallAfter([this, d] { cek(d); }); });
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}

private:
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
