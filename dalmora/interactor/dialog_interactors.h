// Events of the administration program's dialogs.
#pragma once

#include <wx/checklst.h>

#include "interactor/interactor.h"

namespace zozere {

class KodDuzenlePresenter;
class YoneticiGirisPresenter;

// OK calls girisYap; Cancel, Escape and the close box call close.
class YoneticiGirisInteractor {
public:
    void install(YoneticiGirisPresenter& presenter, wxDialog& view);
};

// OK calls tamamSecildi; Cancel, Escape and the close box call close.
template <class P>
class OkCancelInteractor {
public:
    void install(P& presenter, wxDialog& view)
    {
        P* p = &presenter;
        interactor::bindGuarded(view, wxEVT_BUTTON, &view, [p](wxCommandEvent&) { p->tamamSecildi(); }, wxID_OK);
        interactor::bindGuarded(view, wxEVT_BUTTON, &view, [p](wxCommandEvent&) { p->close(); }, wxID_CANCEL);
        interactor::bindGuarded(view, wxEVT_CLOSE_WINDOW, &view, [p](wxCloseEvent&) { p->close(); });
    }
};

// "&Close", Escape and the close box call close.
template <class P>
class CloseInteractor {
public:
    void install(P& presenter, wxDialog& view)
    {
        P* p = &presenter;
        interactor::bindGuarded(view, wxEVT_BUTTON, &view, [p](wxCommandEvent&) { p->close(); }, wxID_CLOSE);
        interactor::bindGuarded(view, wxEVT_CLOSE_WINDOW, &view, [p](wxCloseEvent&) { p->close(); });
    }
};

class KodDuzenleInteractor {
public:
    // Ids of the code editor's controls.
    static constexpr int ID_ALAN = 10300;
    static constexpr int ID_KODLAR = 10301;
    static constexpr int ID_EKLE = 10302;
    static constexpr int ID_SIL = 10303;
    static constexpr int ID_DUZENLE = 10304;
    static constexpr int ID_TUMUNU_SIL = 10305;

    void install(KodDuzenlePresenter& presenter, wxDialog& view);
};

}  // namespace zozere
