/*
 * Binds the administrator login and the code editor dialogs to their presenters. In both, Cancel
 * and the close box lead to close. In the code editor, each action button is mapped to a presenter
 * member through a small helper.
 */
#include "dalmora/interactor/dialog_interactors.h"

#include "dalmora/presenter/kod_presenter.h"
#include "dalmora/presenter/yoneticigiris_presenter.h"

namespace zozere {

void YoneticiGirisInteractor::install(YoneticiGirisPresenter& presenter, wxDialog& view)
{
    YoneticiGirisPresenter* p = &presenter;
    interactor::bindGuarded(view, wxEVT_BUTTON, &view, [p](wxCommandEvent&) { p->girisYap(); }, wxID_OK);
    interactor::bindGuarded(view, wxEVT_BUTTON, &view, [p](wxCommandEvent&) { p->close(); }, wxID_CANCEL);
    interactor::bindGuarded(view, wxEVT_CLOSE_WINDOW, &view, [p](wxCloseEvent&) { p->close(); });
}

void KodDuzenleInteractor::install(KodDuzenlePresenter& presenter, wxDialog& view)
{
    KodDuzenlePresenter* p = &presenter;
    // Takes a button id and a no-argument member of the presenter. The member is later called
    // through the captured pointer.
    auto dugme = [&](int id, void (KodDuzenlePresenter::*f)()) {
        interactor::bindGuarded(view, wxEVT_BUTTON, &view, [p, f](wxCommandEvent&) { (p->*f)(); }, id);
    };
    dugme(ID_EKLE, &KodDuzenlePresenter::ekleSecildi);
    dugme(ID_DUZENLE, &KodDuzenlePresenter::duzenleSecildi);
    dugme(ID_SIL, &KodDuzenlePresenter::silSecildi);
    dugme(ID_TUMUNU_SIL, &KodDuzenlePresenter::tumunuSilSecildi);
    dugme(wxID_CLOSE, &KodDuzenlePresenter::close);
    interactor::bindGuarded(view, wxEVT_CHOICE, &view, [p](wxCommandEvent&) { p->kodAlanSecildi(); }, ID_ALAN);
    // ID_KODLAR carries two events: ticking an entry reports a visibility change, and a
    // double-click edits it like the Edit button.
    interactor::bindGuarded(view, wxEVT_CHECKLISTBOX, &view, [p](wxCommandEvent&) { p->gorunurDegisti(); },
                            ID_KODLAR);
    interactor::bindGuarded(view, wxEVT_LISTBOX_DCLICK, &view, [p](wxCommandEvent&) { p->duzenleSecildi(); },
                            ID_KODLAR);
    interactor::bindGuarded(view, wxEVT_CLOSE_WINDOW, &view, [p](wxCloseEvent&) { p->close(); });
}

}  // namespace zozere
