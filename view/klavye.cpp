#include "view/klavye.h"

#include <memory>

#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/evtloop.h>

#include "view/klavye_beklemeler.h"
#include "view/klavye_dugme.h"
#include "view/klavye_ekran.h"
#include "view/klavye_tutma.h"
#include "view/klavye_tuslar.h"

namespace zozere::view {
namespace {

using namespace klavye;

bool tikla(GdkEventType t)
{
    switch (t) {
    case GDK_BUTTON_PRESS:
    case GDK_2BUTTON_PRESS:
    case GDK_3BUTTON_PRESS:
    case GDK_BUTTON_RELEASE:
    case GDK_SCROLL:
    case GDK_TOUCH_BEGIN:
    case GDK_TOUCH_UPDATE:
    case GDK_TOUCH_END: return true;
    default: return false;
    }
}

GdkWindow* ustPencere(GdkWindow* w) { return w ? gdk_window_get_toplevel(w) : nullptr; }

// The hook between the display and the toolkit: each event is put to the
// units that own its rules, in turn.
class Denetci {
public:
    Denetci()
    {
        kaynak_ = g_source_new(&kaynakIslevleri, sizeof(Kaynak));
        reinterpret_cast<Kaynak*>(kaynak_)->denetci = this;
        g_source_set_priority(kaynak_, G_PRIORITY_HIGH);
        g_source_attach(kaynak_, nullptr);
        yerinde();
        wxTheApp->Bind(wxEVT_IDLE, &Denetci::bosta, this);
    }
    ~Denetci()
    {
        wxTheApp->Unbind(wxEVT_IDLE, &Denetci::bosta, this);
        g_source_destroy(kaynak_);
        g_source_unref(kaynak_);
        gdk_event_handler_set(&Denetci::gtkye, nullptr, nullptr);
    }
    Denetci(const Denetci&) = delete;
    Denetci& operator=(const Denetci&) = delete;

    void tutmaBasla()
    {
        if (tutucu_.basla())
            basililar_.tutmaBasladi();
    }
    void tutmaBitti() { tutucu_.bitti(); }
    void beklemePenceresi(wxWindow* w, bool var)
    {
        if (var)
            beklemeler_.ekle(w);
        else
            beklemeler_.cikar(w);
    }
    void birak() { tutucu_.birak(); }
    void acildi() { basililar_.acildi(); }
    void dongudenCikti(const wxEventLoopBase* dongu) { tutucu_.dongudenCikti(dongu); }

private:
    struct Kaynak {
        GSource kaynak;
        Denetci* denetci;
    };

    // Puts the handler back where a toolkit yield replaced it.
    static gboolean hazirla(GSource* s, gint* zaman)
    {
        *zaman = -1;
        reinterpret_cast<Kaynak*>(s)->denetci->yerinde();
        return FALSE;
    }
    static gboolean denetle(GSource*) { return FALSE; }
    static gboolean calistir(GSource*, GSourceFunc, gpointer) { return G_SOURCE_CONTINUE; }
    static inline GSourceFuncs kaynakIslevleri{hazirla, denetle, calistir, nullptr, nullptr, nullptr};

    void yerinde()
    {
        const wxEventLoopBase* dongu = wxEventLoopBase::GetActive();
        if (!(dongu && dongu->IsYielding()))
            gdk_event_handler_set(&Denetci::olayGeldi, this, nullptr);
    }

    static void olayGeldi(GdkEvent* e, gpointer veri) { static_cast<Denetci*>(veri)->olay(e); }
    // The toolkit's own handler, as it is without this one.
    static void gtkye(GdkEvent* e, gpointer) { gtk_main_do_event(e); }

    void olay(GdkEvent* e)
    {
        switch (e->type) {
        case GDK_KEY_PRESS:
        case GDK_KEY_RELEASE: tus(e); return;
        case GDK_MAP:
            // A please-wait dialog takes no key that was down before it anyway
            // (it is another window); a key held in the window under it goes on.
            if (e->any.window && gdk_window_get_window_type(e->any.window) == GDK_WINDOW_TOPLEVEL &&
                !beklemeler_.mi(e->any.window)) {
                basililar_.acildi();
                tutucu_.yeniPencere(e->any.window);
            }
            break;
        case GDK_DELETE:
            if (tutucu_.suruyor() && tutucu_.eski(e->any.window)) {
                kapatmalar_.sakla(e);
                return;
            }
            break;
        default:
            // A click on a window the wait holds is dropped.
            if (tikla(e->type) && tutucu_.suruyor() && tutucu_.eski(ustPencere(e->any.window)))
                return;
            break;
        }
        gtk_main_do_event(e);
    }

    void tus(GdkEvent* e)
    {
        GdkEventKey& k = e->key;
        if (k.is_modifier) {
            gtk_main_do_event(e);
            return;
        }
        const bool basma = e->type == GDK_KEY_PRESS;
        GdkWindow* ust = ustPencere(k.window);
        const TusHali h = basililar_.gordu(k, ust);

        if (tutucu_.suruyor()) {
            // A key down when the wait began is not typed ahead: its repeats
            // are dropped, its release goes to the toolkit, which had its press.
            if (h.tutmadanOnce) {
                if (!basma)
                    gtk_main_do_event(e);
                return;
            }
            const bool ileri = beklemeler_.ileri(k, ust, tutucu_.tutulanVar());
            if (tutucu_.eski(ust) || ileri) {
                tutucu_.tut(e, h.tekrar, ileri ? beklemeler_.alt(ust) : nullptr);
                return;
            }
        }
        // A key typed before a modal dialog appeared over its window is not
        // for the dialog; one typed while the dialog is shown goes to it.
        if (GdkWindow* kapan = ortu(ust); kapan && ekran_.oncedenMi(k, kapan))
            return;
        if (basma ? h.tekrar && (h.bayat || !tekrarGecer(k)) : h.bayat)
            return;
        if (basma && !h.tekrar)
            basililar_.teslim(k);
        gtk_main_do_event(e);
    }

    void bosta(wxIdleEvent& e)
    {
        e.Skip();
        if (tutucu_.donmeli()) {
            // The wait and what it opened have ended: the held keys, then the close requests.
            tutucu_.donus(basililar_);
            if (tutucu_.suruyor())
                return;
            kapatmalar_.kapat();
            if (!tutucu_.suruyor())
                tutucu_.eskileriBirak();
        } else if (!tutucu_.suruyor() && !kapatmalar_.bos()) {
            kapatmalar_.kapat();
        }
    }

    GSource* kaynak_ = nullptr;
    EkranIzi ekran_;
    Basililar basililar_{ekran_};
    Beklemeler beklemeler_;
    Tutucu tutucu_{beklemeler_};
    Kapatmalar kapatmalar_;
};

std::unique_ptr<Denetci> denetci;

}  // namespace

void Klavye::kur()
{
    klavye::dugmelerBasincaTiklar();
    if (!denetci && wxTheApp)
        denetci = std::make_unique<Denetci>();
}

void Klavye::kaldir() { denetci.reset(); }

Klavye::Tutma::Tutma()
{
    if (denetci)
        denetci->tutmaBasla();
}

Klavye::Tutma::~Tutma()
{
    if (denetci)
        denetci->tutmaBitti();
}

void Klavye::beklemePenceresi(wxWindow* dialog, bool var)
{
    if (denetci)
        denetci->beklemePenceresi(dialog, var);
}

void Klavye::tutulanlariBirak()
{
    if (denetci)
        denetci->birak();
}

void Klavye::acildi()
{
    if (denetci)
        denetci->acildi();
}

void Klavye::dongudenCikti(const wxEventLoopBase* dongu)
{
    if (denetci)
        denetci->dongudenCikti(dongu);
}

}  // namespace zozere::view
