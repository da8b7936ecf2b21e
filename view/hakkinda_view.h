// The About dialog: the maker's logo, web link, program label and contact data.
#pragma once

#include <string>

#include "interactor/hakkinda_interactor.h"
#include "presenter/hakkinda_presenter.h"
#include "view/windowview.h"

namespace zozere {

class HakkindaView : public view::DialogView<IHakkindaView> {
public:
    static constexpr const char* TITLE = "FEXA Zozere Programı Hakkında";
    static constexpr const char* PROGRAM_LINE = "FEXA Zozere Programı";
    static constexpr const char* VERSION_LINE = "1.3";

    HakkindaView(wxWindow* parent, const std::string& programIsmi, const std::string& surum,
                 const std::string& firmaIsmi, const std::string& adres, const std::string& tel,
                 const std::string& faks, const std::string& email, const std::string& webSitesi);
    // The dialog with its interactor bound to `presenter`.
    HakkindaView(HakkindaPresenter& presenter, wxWindow* parent, const HakkindaBilgi& bilgi);

    void start() override;

private:
    HakkindaInteractor interactor_;
};

}  // namespace zozere
