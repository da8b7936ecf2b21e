#include "view/util.h"

#include <atomic>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <vector>

#include <wx/combobox.h>
#include <wx/settings.h>
#include <wx/toplevel.h>
#include <wx/translation.h>

#ifdef __WXGTK__
#include <gtk/gtk.h>
#ifdef GDK_WINDOWING_WAYLAND
#include <gdk/gdkwayland.h>
#endif
#endif

#include "model/log.h"
#include "model/printer.h"
#include "model/util.h"
#include "model/zozereapp.h"
#include "model/zozereexception.h"
#include "presenter/arkaplan.h"
#include "presenter/gui.h"
#include "view/buttonlabel.h"
#include "view/klavye.h"
#include "view/messageview.h"
#include "view/sharedviews.h"
#include "view/windowtrace.h"

namespace zozere::view {

namespace {

#ifdef __WXGTK__
// Makes anew, at once, what GTK and the toolkit otherwise make anew only at
// idle time. A busy program reads keys without idle time between them.
void freshKeyTables(const wxKeyEvent& e)
{
    auto* w = dynamic_cast<wxWindow*>(e.GetEventObject());
    wxWindow* top = w ? wxGetTopLevelParent(w) : nullptr;
    if (!top || !top->m_widget || !GTK_IS_WINDOW(top->m_widget))
        return;
    // Tab walks a chain of the controls that took the focus when it was last
    // made: a control just enabled or shown was passed over.
    if (e.GetKeyCode() == WXK_TAB) {
        std::vector<wxWindow*> open{top};
        while (!open.empty()) {
            wxWindow* x = open.back();
            open.pop_back();
            if (x->m_dirtyTabOrder)
                x->OnInternalIdle();
            for (wxWindow* child : x->GetChildren())
                if (!child->IsTopLevel())
                    open.push_back(child);
        }
        return;
    }
    // Mnemonics and shortcuts are looked up in a table of the window's: Alt+S
    // typed just after a panel with that button appeared did nothing. Made
    // anew before each key that may be one (anything but plain typing).
    const int mods = e.GetModifiers() & ~wxMOD_SHIFT;
    const wxChar c = e.GetUnicodeKey();
    if (mods == wxMOD_NONE && c != WXK_NONE && c >= 32 && c != WXK_DELETE)
        return;
    g_signal_emit_by_name(top->m_widget, "keys-changed");
}
#endif

// The GUI application object: no command-line parsing of its own, and no
// exception leaves the event loop unreported.
class GuiApp : public wxApp {
public:
    bool OnInit() override { return true; }
    int OnExit() override { return 0; }

    // Sees every event first: top-level windows appearing and going are reported
    // here, whichever program made them, and every button shows its own label.
    int FilterEvent(wxEvent& e) override
    {
        const wxEventType type = e.GetEventType();
        if (type == wxEVT_SHOW)
            windowtrace::onShow(dynamic_cast<wxWindow*>(e.GetEventObject()), static_cast<wxShowEvent&>(e).IsShown());
        else if (type == wxEVT_DESTROY)
            windowtrace::onDestroy(e.GetEventObject());
        else if (type == wxEVT_CREATE)
            showOwnLabel(dynamic_cast<wxWindow*>(e.GetEventObject()));
        else if (type == wxEVT_SET_FOCUS)
            windowtrace::onFocus(dynamic_cast<wxWindow*>(e.GetEventObject()));
#ifdef __WXGTK__
        else if (type == wxEVT_CHAR_HOOK)
            freshKeyTables(static_cast<wxKeyEvent&>(e));
#endif
        return -1;
    }

    // The keyboard's rules know when the loop a wait began in has ended.
    void OnEventLoopExit(wxEventLoopBase* loop) override
    {
        Klavye::dongudenCikti(loop);
        wxApp::OnEventLoopExit(loop);
    }

    bool OnExceptionInMainLoop() override
    {
        try {
            throw;
        } catch (const std::exception& e) {
            util::logException(e, "Olay işleyicisinde hata");
            ErrorView(nullptr, e.what());
        } catch (...) {
            logError("Olay işleyicisinde bilinmeyen hata");
        }
        return true;
    }

    void OnUnhandledException() override { logError("Yakalanmamış hata"); }
};

bool started = false;
// Posting reads the application object from any thread; the session's end takes
// the lock exclusively before it deletes that object, and later posts are dropped.
// `accepting` is also read before the lock, so posters that keep coming cannot
// keep the end waiting for it.
std::shared_mutex postMutex;
std::atomic<bool> accepting{false};
int entryArgc = 1;
std::string entryProgram;
char* entryArgv[2] = {nullptr, nullptr};

}  // namespace

const wxFont& getDefaultFont()
{
    static const wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    return font;
}

const wxFont& getBoldFont()
{
    static const wxFont font(getDefaultFont().GetPointSize(), wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL,
                             wxFONTWEIGHT_BOLD);
    return font;
}

const wxFont& getMonoFont()
{
    static const wxFont font(getDefaultFont().GetPointSize(), wxFONTFAMILY_MODERN, wxFONTSTYLE_NORMAL,
                             wxFONTWEIGHT_NORMAL);
    return font;
}

wxTranslations* getLocale()
{
    // Only the toolkit's message look-up is switched: the C locale stays as it
    // is, so number texts and ASCII case rules of the model do not change.
    static wxTranslations* translations = nullptr;
    if (translations)
        return translations;
    try {
        auto lang = Translation::getInstance().language();
        const bool turkish = lang && lang->kod() == "tr";
        wxFileTranslationsLoader::AddCatalogLookupPathPrefix(wxs(Translation::DIR().string()));
        auto* t = new wxTranslations;
        wxTranslations::Set(t);
        t->SetLanguage(turkish ? wxLANGUAGE_TURKISH : wxLANGUAGE_ENGLISH);
        if (turkish && !t->AddCatalog(Translation::DOMAIN))
            logDebug("Gui Locale Hatası : katalog yüklenemedi");
        translations = t;
    } catch (const std::exception& e) {
        logDebug(std::string("Gui Locale Hatası : ") + e.what());
    }
    return translations;
}

wxSize windowSizeFor(int width, int bestHeight)
{
    if (width > 0)
        return {width, width * 3 / 4};
    const int w = bestHeight * 4 / 3;
    return {w, w * 3 / 4};
}

namespace {

// The size of the window's content (menu bar and client area) where GTK
// draws the title bar and its shadow inside the window itself (Wayland);
// nothing where the window manager draws them (X11).
std::optional<wxSize> icerikBoyutu(wxWindow* window)
{
#if defined(__WXGTK__) && defined(GDK_WINDOWING_WAYLAND)
    auto* top = dynamic_cast<wxTopLevelWindow*>(window);
    GdkDisplay* ekran = gdk_display_get_default();
    if (top && top->m_widget && GTK_IS_WINDOW(top->m_widget) && ekran && GDK_IS_WAYLAND_DISPLAY(ekran)) {
        int w = 0, h = 0;
        gtk_window_get_size(GTK_WINDOW(top->m_widget), &w, &h);
        return wxSize(w, h);
    }
#else
    (void)window;
#endif
    return std::nullopt;
}

}  // namespace

void setWindowSize(wxWindow* window, wxSize size)
{
    if (const auto icerik = icerikBoyutu(window))
        // The menu bar stays inside the given size.
        window->SetClientSize(size - (*icerik - window->GetClientSize()));
    else
        window->SetSize(size);
}

void sizeWindow(wxWindow* window, int width)
{
    if (width > 0) {
        setWindowSize(window, windowSizeFor(width, 0));
        return;
    }
    window->Fit();
    int best = window->GetBestSize().GetHeight();
    if (const auto icerik = icerikBoyutu(window))
        best -= window->GetSize().y - icerik->y;
    setWindowSize(window, windowSizeFor(0, best));
}

int comboWidthFor(int length, int charWidth) { return length * charWidth + 35; }

void sizeCombo(wxComboBox* combo, int length)
{
    combo->SetMinSize(wxSize(comboWidthFor(length, combo->GetCharWidth()), -1));
}

void initApp()
{
    if (started)
        return;
    logInfo("util.initApp()");
    entryProgram = ZozereApp::getInstance().programPath();
    if (entryProgram.empty())
        entryProgram = "zozere";
    entryArgv[0] = entryProgram.data();
    entryArgc = 1;
#ifdef __WXGTK__
    // GTK opens Wayland first where WAYLAND_DISPLAY is set. X11 is asked for
    // first (XWayland on a Wayland desktop): windows keep the sizes they have on
    // X11 and the display marks a held key's repeats. Without an X display GTK
    // takes the next backend it can open. A backend named in GDK_BACKEND is the
    // user's choice and is left as it is.
    if (const char* gdk = std::getenv("GDK_BACKEND"); !gdk || !*gdk)
        gdk_set_allowed_backends("x11,*");
#endif
    wxApp::SetInstance(new GuiApp);
    if (!wxEntryStart(entryArgc, entryArgv)) {
        wxEntryCleanup();
        throw ZozereException(std::string("Cannot open the display"));
    }
    // The toolkit's start-up may follow the user's locale; numbers stay in C form.
    std::setlocale(LC_NUMERIC, "C");
    wxTheApp->CallOnInit();
    Klavye::kur();
    // The toolkit's own texts (the wizard's and stock buttons) in the run's
    // language from the first window on, whichever window comes first.
    getLocale();
    {
        std::unique_lock lock(postMutex);
        accepting = true;
    }
    gui::installPoster([](gui::Call call) { postToGui(std::move(call)); }, [] { return isGuiThread(); });
    installSharedViews();
    started = true;
}

bool programiBaslat(const char* program, int argc, const char* const* argv)
{
    try {
        ZozereApp::getInstance().initialize(argc, argv);
        HTMLPrinter::artiklariSil();
        return true;
    } catch (const std::exception& e) {
        util::logException(e, program);
        std::fprintf(stderr, "%s: %s\n", program, e.what());
        std::fflush(stderr);
        try {
            GuiSession gui;
            ErrorView(nullptr, e.what());
        } catch (const std::exception& g) {
            util::logException(g, program);
        }
        return false;
    }
}

void shutdownApp()
{
    if (!started)
        return;
    started = false;
    accepting = false;
    {
        // Waits for the posts already past the first check.
        std::unique_lock lock(postMutex);
    }
    gui::removePoster();
    gui::installBekleyici(nullptr);
    Klavye::kaldir();
    if (wxTheApp) {
        wxTheApp->ProcessPendingEvents();
        wxTheApp->OnExit();
    }
    wxEntryCleanup();
}

bool appRunning() { return started; }

void runMainLoop()
{
    if (wxTheApp)
        wxTheApp->OnRun();
}

void quitMainLoop()
{
    if (wxTheApp)
        wxTheApp->ExitMainLoop();
}

void postToGui(std::function<void()> call)
{
    if (!call || !accepting)
        return;
    std::shared_lock lock(postMutex);
    if (!accepting || !wxTheApp)
        return;
    wxTheApp->CallAfter([call = std::move(call)] {
        try {
            call();
        } catch (const std::exception& e) {
            util::logException(e, "Gönderilen çağrıda hata");
        } catch (...) {
            logError("Gönderilen çağrıda bilinmeyen hata");
        }
    });
}

void GuiPoster::operator()(std::function<void()> call) const
{
    postToGui([alive = alive_, call = std::move(call)] {
        if (!alive.expired())
            call();
    });
}

bool isGuiThread() { return wxThread::IsMain(); }

void centreDialog(wxTopLevelWindow* dialog)
{
    wxWindow* parent = dialog->GetParent();
    if (parent && parent->IsShownOnScreen())
        dialog->CentreOnParent();
    else
        dialog->CentreOnScreen();
}

void showException(wxWindow* parent, const std::exception& e)
{
    util::logException(e);
    ErrorView(parent, e.what());
}

}  // namespace zozere::view
