// Bases for the views of the window convention: a toolkit dialog or frame that
// implements the presenter's view interface. A view derives from
// DialogView<IMyView> (or FrameView<IMyView>), builds its content with its
// layout function in its constructor and implements the fields of IMyView.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "presenter/iview.h"
#include "view/bekleme.h"
#include "view/image/image.h"
#include "view/messageview.h"
#include "view/util.h"

namespace zozere::view {

// The print frames, the default animation of the please-wait dialog.
std::vector<wxBitmap> printingFrames();
// The indicator-search frames.
std::vector<wxBitmap> searchFrames();

template <class Window, class Interface>
class WindowView : public Window, public Interface, public BeklemeResimleri {
    static_assert(std::is_base_of_v<IView, Interface>, "views implement an IView interface");

public:
    void showError(const std::string& mesaj) override { ErrorView(this, mesaj); }
    void showInfo(const std::string& mesaj) override { InfoView(this, mesaj); }
    bool showYesNo(const std::string& mesaj) override { return YesNoView(this, mesaj).result; }
    std::optional<bool> showYesNoCancel(const std::string& mesaj) override
    {
        return YesNoCancelView(this, mesaj).result;
    }
    bool showOkCancel(const std::string& mesaj) override { return OkCancelView(this, mesaj).result; }

    // The window's please-wait dialog (view/bekleme.h).
    void showWait(const std::string& mesaj, std::function<void()> cancelFunc) override
    {
        waits_.goster(this, mesaj, waitImages(), std::move(cancelFunc));
    }
    void hideWait() override
    {
        poster_([this] { waits_.gizle(); });
    }

    wxWindow* window() override { return this; }

    // The frames of this window's please-wait dialog.
    std::vector<wxBitmap> waitImages() const override { return printingFrames(); }

protected:
    // Posts calls for this window; they are dropped once the window has gone.
    const GuiPoster& poster() const { return poster_; }

private:
    PostGuard guard_;
    GuiPoster poster_ = guard_.poster();
    KendiBeklemeleri waits_;
};

// A modal dialog: start() sizes it (sizeWindow with `width`), centres and shows it;
// stop() ends the modal loop and destroys it.
template <class Interface = IView>
class DialogView : public WindowView<wxDialog, Interface> {
public:
    DialogView(wxWindow* parent, const std::string& title, int width = 0,
               long style = wxDEFAULT_DIALOG_STYLE, wxWindowID id = wxID_ANY)
        : width_(width)
    {
        this->Create(parent, id, wxs(title), wxDefaultPosition, wxDefaultSize, style);
        this->SetFont(getDefaultFont());
    }

    void start() override
    {
        sizeWindow(this, width_);
        centreDialog(this);
        this->ShowModal();
        if (stopped_)
            this->Destroy();
    }

    // Inside the modal loop the dialog is destroyed once the loop has ended.
    void stop() override
    {
        stopped_ = true;
        if (this->IsModal())
            this->EndModal(wxID_CANCEL);
        else
            this->Destroy();
    }

private:
    int width_;
    bool stopped_ = false;
};

// A main window: start() shows it and runs the main loop until stop().
template <class Interface = IView>
class FrameView : public WindowView<wxFrame, Interface> {
public:
    FrameView(wxWindow* parent, const std::string& title, long style = wxDEFAULT_FRAME_STYLE,
              wxWindowID id = wxID_ANY)
    {
        this->Create(parent, id, wxs(title), wxDefaultPosition, wxDefaultSize, style);
        this->SetFont(getDefaultFont());
    }

    void start() override
    {
        this->Show();
        runMainLoop();
    }

    void stop() override
    {
        quitMainLoop();
        this->Destroy();
    }
};

}  // namespace zozere::view
