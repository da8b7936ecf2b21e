// Shared view functions: fonts, toolkit translations, window sizing, the one GUI
// application object, and the posting path from other threads to the GUI thread.
#pragma once

#include <functional>
#include <memory>

#include "view/wxcompat.h"

class wxComboBox;
class wxTranslations;

namespace zozere::view {

// Computed once on first use, kept for the rest of the run.
const wxFont& getDefaultFont();
const wxFont& getBoldFont();
const wxFont& getMonoFont();

// The toolkit's translations (Turkish or English) with the "zozere" catalogue;
// none when they could not be set up (the next call tries again).
wxTranslations* getLocale();

// Width w: w x (w*3/4). Without a width (0): fits to the sizer, then the 4:3 rule
// from the best height.
void sizeWindow(wxWindow* window, int width = 0);
// The size sizeWindow gives for `width`, or for `bestHeight` when width is 0.
wxSize windowSizeFor(int width, int bestHeight);
// Gives `size` to the window as X11 counts it. Where the title bar is drawn
// inside the window, the content gets it and the window grows by the title
// bar, so the client area is the one X11 gives.
void setWindowSize(wxWindow* window, wxSize size);
// Minimum width of `length` characters plus 35 pixels.
void sizeCombo(wxComboBox* combo, int length);
int comboWidthFor(int length, int charWidth);

// Creates the GUI application object once (without the toolkit's own command-line
// parsing: the programs' -d, -s and -l are ZozereApp's). Needs initialize of
// ZozereApp first. Throws ZozereException when the display cannot be opened.
void initApp();
// initialize of ZozereApp for a program's main. When the program cannot start,
// the reason goes to standard error and, where a display can be opened, into an
// error dialog; the result is then false.
bool programiBaslat(const char* program, int argc, const char* const* argv);
// Ends the toolkit after the last window has gone; nothing when it was never started.
void shutdownApp();
bool appRunning();

// initApp for the life of the object, then shutdownApp.
class GuiSession {
public:
    GuiSession() { initApp(); }
    ~GuiSession() { shutdownApp(); }
    GuiSession(const GuiSession&) = delete;
    GuiSession& operator=(const GuiSession&) = delete;
};

// Runs the main loop until quitMainLoop (main windows' start and stop).
void runMainLoop();
void quitMainLoop();
// Runs a loop of its own (painting, posted calls) until `done()` is true;
// `step` runs at each look. Only the innermost loop ends: one opened meanwhile
// ends first.
void runLoopUntil(const std::function<bool()>& done, const std::function<void()>& step = {});

// The one posting path to the GUI thread, safe from any thread. Calls run on the
// GUI thread in the order they were posted, also inside modal dialogs. A call
// that throws is logged and dropped.
void postToGui(std::function<void()> call);

// Posts for one owner; copied freely to worker threads. Calls that arrive after
// the owner's PostGuard has gone are dropped.
class GuiPoster {
public:
    GuiPoster() = default;
    void operator()(std::function<void()> call) const;

private:
    friend class PostGuard;
    explicit GuiPoster(std::weak_ptr<char> alive) : alive_(std::move(alive)) {}
    std::weak_ptr<char> alive_;
};

// Member of a window or view, made and destroyed on the GUI thread.
class PostGuard {
public:
    PostGuard() : token_(std::make_shared<char>(0)) {}
    GuiPoster poster() const { return GuiPoster(token_); }

private:
    std::shared_ptr<char> token_;
};

// True on the thread that started the toolkit.
bool isGuiThread();

// Centres a dialog on its parent when the parent is on screen, else on the screen.
void centreDialog(wxTopLevelWindow* dialog);

// Logs the exception and shows its text in an error dialog over `parent`.
void showException(wxWindow* parent, const std::exception& e);

}  // namespace zozere::view
