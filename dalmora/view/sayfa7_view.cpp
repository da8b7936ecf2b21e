/*
 * Runs the printer page's layout and then finds its four choice controls by id. Each getter
 * returns the selected label, or an empty string when nothing is selected. Each setter selects an
 * entry by its exact label; the two list setters replace a control's entries.
 */
#include "dalmora/view/sayfa7_view.h"

#include "dalmora/wdr/dalmora_wdr.h"
#include "dalmora/wdr/sayfa_wdr.h"

namespace zozere {

namespace {

std::string secim(const wxChoice* c) { return c->GetSelection() == wxNOT_FOUND ? std::string() : utf8(c->GetStringSelection()); }

// The `true` argument makes the search case-sensitive. A label that is not found leaves the
// current selection as it was.
void sec(wxChoice* c, const std::string& metin)
{
    const int i = c->FindString(wxs(metin), true);
    if (i != wxNOT_FOUND)
        c->SetSelection(i);
}

// Refills the control and keeps the old selection when its label is still among the new entries.
// With "COM2" selected and new entries {"COM1","COM2"}, COM2 is selected again; if it is missing,
// Clear leaves nothing selected.
void doldur(wxChoice* c, const std::vector<std::string>& metinler)
{
    const std::string eski = secim(c);
    c->Clear();
    for (const std::string& m : metinler)
        c->Append(wxs(m));
    sec(c, eski);
}

template <class T>
T* bul(wxWindow* w, int id)
{
    return dynamic_cast<T*>(w->FindWindow(id));
}

}  // namespace

YaziciSayfasi::YaziciSayfasi(wxWindow* parent) : wxPanel(parent)
{
    dalmora_wdr::YaziciFunc(this, false, true);
    fis_ = bul<wxChoice>(this, dalmora_wdr::ID_FIS_YAZICISI);
    rapor_ = bul<wxChoice>(this, dalmora_wdr::ID_RAPOR_YAZICISI);
    port_ = bul<wxChoice>(this, dalmora_wdr::ID_EPSON_PORT);
    kagit_ = bul<wxChoice>(this, dalmora_wdr::ID_EPSON_KAGIT_BOYU);
}

std::string YaziciSayfasi::fisYazicisi() const { return secim(fis_); }
void YaziciSayfasi::setFisYazicisi(const std::string& e) { sec(fis_, e); }
std::string YaziciSayfasi::raporYazicisi() const { return secim(rapor_); }
void YaziciSayfasi::setRaporYazicisi(const std::string& e) { sec(rapor_, e); }
std::string YaziciSayfasi::epsonPort() const { return secim(port_); }
void YaziciSayfasi::setEpsonPort(const std::string& p) { sec(port_, p); }
void YaziciSayfasi::setEpsonPortlar(const std::vector<std::string>& p) { doldur(port_, p); }
std::string YaziciSayfasi::epsonKagitBoyu() const { return secim(kagit_); }
void YaziciSayfasi::setEpsonKagitBoyu(const std::string& b) { sec(kagit_, b); }
void YaziciSayfasi::setEpsonKagitBoylari(const std::vector<std::string>& b) { doldur(kagit_, b); }

}  // namespace zozere
