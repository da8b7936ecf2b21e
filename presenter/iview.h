// What every presenter may ask of its view, whatever the window behind it.
// No widget header here: presenters are tested with fake views.
#pragma once

#include <functional>
#include <optional>
#include <string>

class wxWindow;

namespace zozere {

class IView {
public:
    virtual ~IView() = default;

    // Dialogs: size, centre and show modally (returns when closed).
    // Main windows: show and run the main loop until stop().
    virtual void start() = 0;
    // Ends the modal loop (or the main loop) and destroys the window.
    virtual void stop() = 0;

    virtual void showError(const std::string& mesaj) = 0;
    virtual void showInfo(const std::string& mesaj) = 0;
    // true for Yes; false for No, Escape and the close box.
    virtual bool showYesNo(const std::string& mesaj) = 0;
    // true for Yes, false for No, nothing for Cancel, Escape and the close box.
    virtual std::optional<bool> showYesNoCancel(const std::string& mesaj) = 0;
    // true for OK; false for Cancel, Escape and the close box.
    virtual bool showOkCancel(const std::string& mesaj) = 0;

    // Please-wait dialog with this window's animation; returns when hidden.
    // Cancel, Escape and the close box only call cancelFunc.
    virtual void showWait(const std::string& mesaj, std::function<void()> cancelFunc) = 0;
    // Safe from any thread: posts the closing of the please-wait dialog. A hide
    // carried out before the dialog opened makes the next showWait show nothing.
    virtual void hideWait() = 0;

    // The window child dialogs are shown over; none for fake views.
    virtual wxWindow* window() = 0;
};

}  // namespace zozere
