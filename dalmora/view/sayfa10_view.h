// Pages 10 to 12: the user variables of the ticket format and the entry and
// exit templates.
#pragma once

#include <optional>
#include <string>

#include "view/wxcompat.h"

namespace zozere {

class MyListCtrl;

class FisFormatiSayfasi : public wxPanel {
public:
    explicit FisFormatiSayfasi(wxWindow* parent);

    void degiskenEkle(const std::string& ad, const std::string& deger);
    void tumDegiskenleriSil();
    void degiskenCikar(int i);
    std::optional<int> seciliDegisken() const;
    MyListCtrl* liste() const { return liste_; }

private:
    MyListCtrl* liste_;
};

class FisSablonuSayfasi : public wxPanel {
public:
    // `cikis`: the exit template's page, else the entry template's.
    FisSablonuSayfasi(wxWindow* parent, bool cikis);

    std::string metin() const;
    void setMetin(const std::string& s);
    bool cikis() const { return cikis_; }

private:
    bool cikis_;
    wxTextCtrl* metin_;
};

}  // namespace zozere
