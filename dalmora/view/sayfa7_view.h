// Page 7, Printer: the ticket and report printer kinds, the (hidden) direct
// port and the paper length.
#pragma once

#include <string>
#include <vector>

#include "view/wxcompat.h"

namespace zozere {

class YaziciSayfasi : public wxPanel {
public:
    explicit YaziciSayfasi(wxWindow* parent);

    std::string fisYazicisi() const;
    void setFisYazicisi(const std::string& etiket);
    std::string raporYazicisi() const;
    void setRaporYazicisi(const std::string& etiket);
    std::string epsonPort() const;
    void setEpsonPort(const std::string& port);
    void setEpsonPortlar(const std::vector<std::string>& portlar);
    std::string epsonKagitBoyu() const;
    void setEpsonKagitBoyu(const std::string& boy);
    void setEpsonKagitBoylari(const std::vector<std::string>& boylar);

private:
    wxChoice* fis_;
    wxChoice* rapor_;
    wxChoice* port_;
    wxChoice* kagit_;
};

}  // namespace zozere
