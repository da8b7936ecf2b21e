// The operator program's main window: the indicator button, the seven-cell
// display with its signs and overlay, the command and weighing buttons and the
// panel area.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "view/myeventhandler.h"
#include "view/windowview.h"
#include "vintesa/presenter/vintesa_presenter.h"

class wxFlexGridSizer;

namespace zozere {

class MyAnimationCtrl;
class MyBitmapButton;
class MyBitmapButton2;
class MyBitmapButton3;
class MySegment;
class MyStaticBitmap;
class VintesaInteractor;

// The makers of the operator program's views (main window, login dialog).
void installVintesaViews();

class VintesaView : public view::FrameView<IVintesaView> {
public:
    static constexpr const char* TITLE = "FEXA Vintesa 1.3";
    static constexpr const char* HAKKINDA = "FEXA Vintesa Hakkında";

    // Without a presenter (tests) nothing is bound.
    explicit VintesaView(VintesaPresenter* presenter);
    ~VintesaView() override;

    // IVintesaView
    void setGosterge(int indikator, const Gosterge& gosterge) override;
    void setIndikator(int i, const std::string& aciklama, IndikatorModu mod,
                      const std::string& uzunAciklama = {}) override;
    void closeWithError(const std::string& mesaj) override;
    void showErrorLater(const std::string& mesaj) override;
    void indikatorEkle(const std::string& aciklama, IndikatorModu mod,
                       const std::string& uzunAciklama = {}) override;
    void setAktifIndikator(int i) override;
    void hideAllButTarti1() override;
    void hideAllButTarti2() override;
    void hideAllButSabitDaraliTarti() override;
    void hideAllButManuelTarti() override;
    void showAllMenus() override;
    void showMenuView(IView& panel) override;
    void hideMenuView(IView& panel) override;
    void setMenuDegisiyor(bool degisiyor) override;
    void hakkindaGoster(Presenter& parent) override;
    void start() override;

    // The interactor's side.
    std::function<void()> onEscapeFunc;
    int indikatorSecimId() const { return indikatorSecimId_; }
    int escapeId() const { return escapeId_; }
    // Pops the indicator list up under the indicator button.
    void popupIndikatorMenu();
    // Sends the choice of list item `i` as the indicator-choice command.
    void indikatorSecildi(int i);
    // Tab or Shift-Tab reached the main panel: the open panel's first control.
    bool panelOdakla();
    // Tab (ileri) or Shift-Tab with a panel open: the next or previous of the
    // panel's controls, round from the last to the first and back; from outside
    // the panel, its first control. False when no panel is open.
    bool paneldeGezin(bool ileri);

    // What the window shows, for tests and the UI trace.
    const std::vector<IndikatorGosterimi>& indikatorler() const { return kayitlar_; }
    int gosterilen() const { return gosterilen_; }
    wxSize defaultSize() const { return defaultSize_; }
    MySegment* segment() const { return segment_; }
    wxStaticText* birim() const { return birim_; }
    wxWindow* overlay() const { return overlay_; }
    wxStaticText* overlayText() const { return overlayText_; }
    MyAnimationCtrl* animasyon() const { return animasyon_; }
    MyBitmapButton* araButonu() const { return araButonu_; }
    MyBitmapButton3* indikatorButonu() const { return indikatorButonu_; }
    wxWindow* mainPanel() const { return mainPanel_; }
    wxWindow* gostergePanel() const { return gostergePanel_; }
    MyStaticBitmap* isaret(int id) const;
    wxWindow* menuPencere() const { return menuView_; }
    wxMenu* indikatorMenu() const { return indikatorMenu_.get(); }
    wxAcceleratorTable* hizlandiricilar() { return GetAcceleratorTable(); }

private:
    // The open panel's controls that Tab stops at, in order.
    std::vector<wxWindow*> panelDuraklari() const;
    void refreshIndikator();
    void gostergeUygula(const Gosterge& g);
    void tartiButonlari(int secili);
    void olumculGoster(const std::string& mesaj);
    void uyariGoster(const std::string& mesaj);
    bool modalVar() const;

    wxWindow* mainPanel_ = nullptr;
    // The main panel itself takes the focus, not its first button: with no
    // weighing panel open, Return and Space then press nothing.
    void anaPaneliOdakla();
    wxWindow* gostergePanel_ = nullptr;
    wxWindow* overlay_ = nullptr;
    wxStaticText* overlayText_ = nullptr;
    MyAnimationCtrl* animasyon_ = nullptr;
    MyBitmapButton* araButonu_ = nullptr;
    MyBitmapButton3* indikatorButonu_ = nullptr;
    MySegment* segment_ = nullptr;
    wxStaticText* birim_ = nullptr;
    wxFlexGridSizer* menuAlani_ = nullptr;
    std::vector<wxWindow*> tartiButonlari_;

    std::vector<IndikatorGosterimi> kayitlar_;  // GUI thread
    std::vector<int> menuIdleri_;
    std::unique_ptr<wxMenu> indikatorMenu_;
    int gosterilen_ = -1;
    Gosterge gosterge_;  // what the display shows
    wxSize defaultSize_;
    wxSize defaultClientSize_;
    wxWindow* menuView_ = nullptr;
    int donma_ = 0;
    int indikatorSecimId_ = wxID_ANY;
    int escapeId_ = wxID_ANY;
    bool olumculGosteriliyor_ = false;
    struct Zamanlayici : wxTimer {
        std::function<void()> is;
        void Notify() override
        {
            if (is)
                is();
        }
    };
    Zamanlayici olumculZamanlayici_;
    std::string olumculMesaj_;
    Zamanlayici uyariZamanlayici_;
    std::string uyariMesaji_;

    // The records, and the display of each indicator, as the calling threads
    // last set them: what is already on its way is not posted again.
    std::mutex golgeMutex_;
    std::vector<std::pair<std::string, IndikatorModu>> golge_;
    std::vector<std::optional<Gosterge>> gostergeGolge_;

    std::unique_ptr<VintesaInteractor> interactor_;
    std::unique_ptr<EscapeHook> escapeHook_;
};

}  // namespace zozere
