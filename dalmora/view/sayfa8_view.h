// Pages 8 and 9: the indicators in use and the addresses searched for them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "view/wxcompat.h"

class wxListBox;

namespace zozere {

class MyListCtrl;

class IndikatorSayfasi : public wxPanel {
public:
    explicit IndikatorSayfasi(wxWindow* parent);

    void indikatorEkle(const std::string& i, const std::string& ad, const std::string& takmaIsim);
    void tumIndikatorleriSil();
    std::optional<int> seciliIndikator() const;
    MyListCtrl* liste() const { return liste_; }

private:
    MyListCtrl* liste_;
};

class IndikatorAramaSayfasi : public wxPanel {
public:
    explicit IndikatorAramaSayfasi(wxWindow* parent);

    bool surekliIndikatorAra() const;
    void setSurekliIndikatorAra(bool a);
    // Left list: addresses not to be searched; right list: addresses to be searched.
    std::vector<std::string> adresler(bool aranacak) const;
    void setAdresler(bool aranacak, const std::vector<std::string>& a);
    std::vector<std::string> seciliAdresler(bool aranacak) const;
    void adresEkle(bool aranacak, const std::string& adres);
    void adresCikar(bool aranacak, const std::string& adres);

private:
    wxListBox* kutu(bool aranacak) const { return aranacak ? aranacak_ : aranmayacak_; }
    static void secimiBirak(wxListBox* k);

    wxCheckBox* surekli_;
    wxListBox* aranmayacak_;
    wxListBox* aranacak_;
};

}  // namespace zozere
