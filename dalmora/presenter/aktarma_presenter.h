// The three import dialogs of the Information Import/Export page: program
// options, another database and a ticket format. Each checks the chosen file
// and the ticked boxes on OK and hands back only what was read completely.
#pragma once

#include <map>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "dalmora/presenter/dialog_presenter.h"
#include "model/fisbaslik.h"
#include "model/kod.h"
#include "model/kodalan.h"
#include "model/koperator.h"
#include "model/plaka.h"
#include "model/sabitdara.h"
#include "model/tartikacirma.h"

namespace zozere {

// What the three import dialogs share: the path field, and the focus a
// refusal sends back to the field that needs the change.
class IImportView : public IView {
public:
    virtual std::string dosya() const = 0;
    virtual void dosyaOdakla() = 0;
};

class ICfgImportView : public IImportView {
public:
    virtual bool yaziciSecenekleri() const = 0;
    virtual bool indikatorSecenekleri() const = 0;
};

class IDbImportView : public IImportView {
public:
    virtual bool plakalar() const = 0;
    virtual bool operatorler() const = 0;
    virtual bool kodAlanDegerleri() const = 0;
    virtual bool yoneticiSifresi() const = 0;
    virtual bool baslik() const = 0;
    virtual bool siradakiFisNo() const = 0;
    virtual bool sabitDaralar() const = 0;
    virtual bool tartiKacirma() const = 0;
    virtual void sabitDaralarOdakla() = 0;
    virtual void tartiKacirmaOdakla() = 0;
};

class IFisFormatImportView : public IImportView {
public:
    virtual bool girisFisiFormati() const = 0;
    virtual bool cikisFisiFormati() const = 0;
    virtual bool degiskenler() const = 0;
};

namespace aktarma {

// Options files are small; anything larger is refused before it is read.
inline constexpr std::uintmax_t MAX_SECENEK_DOSYASI = 1024 * 1024;

// The error text for an empty or missing path, or nothing when the file exists.
std::optional<std::string> yolHatasi(const std::string& yol, const char* bosMesaj);
// Shows the refusal `mesaj` and sends the focus back to the path field.
void dosyaReddi(IImportView& view, const std::string& mesaj);

}  // namespace aktarma

// On OK installs the chosen option objects as the singletons.
class CfgImportPresenter : public DialogPresenter<ICfgImportView> {
public:
    explicit CfgImportPresenter(Presenter& parent);
    void tamamSecildi();
};

// On OK takes the ticked parts of the file into the working ticket format.
class FisFormatImportPresenter : public DialogPresenter<IFisFormatImportView> {
public:
    explicit FisFormatImportPresenter(Presenter& parent);
    void tamamSecildi();
};

// On OK reads the ticked parts of another database; each item stays empty when
// its box was not ticked. The chosen file is never changed. The plates and
// codes that wait for the save (`bekleyenPlakalar`, `bekleyenKodlar`) are only
// read: what the source adds to them is worked out behind the same please-wait
// dialog as the reading.
class DbImportPresenter : public DialogPresenter<IDbImportView> {
public:
    DbImportPresenter(Presenter& parent, const std::vector<KodAlan>& kodAlanlar,
                      const std::map<std::string, SabitDara>& sabitDaralar,
                      const std::optional<std::vector<Plaka>>& bekleyenPlakalar,
                      const std::optional<std::vector<std::vector<Kod>>>& bekleyenKodlar);
    // Nothing waits for the save.
    DbImportPresenter(Presenter& parent, const std::vector<KodAlan>& kodAlanlar,
                      const std::map<std::string, SabitDara>& sabitDaralar);
    void tamamSecildi();

    // The source's plates that do not wait yet, once each, in its order.
    std::optional<std::vector<Plaka>> plakalar;
    std::optional<std::vector<KOperator>> operatorler;
    // One list per code field of this installation, in its order: the codes
    // that do not wait yet in that field.
    std::optional<std::vector<std::vector<Kod>>> kodlar;
    std::optional<std::string> yoneticiSifresi;
    std::optional<FisBaslik> baslik;
    std::optional<std::int64_t> siradakiFisNo;
    std::optional<std::vector<SabitDara>> importedSabitDaralar;
    std::map<std::string, SabitDara> degisenSabitDaralar;
    std::map<std::string, SabitDara> eklenenSabitDaralar;
    // Answer to the question about stored constant tares: true keeps them.
    std::optional<bool> eskiSabitDaralariKoru;
    std::optional<TartiKacirmaKontrol> importedTartiKacirmaKontrol;
    std::optional<std::vector<TartiKacirma>> importedTartiKacirmalar;

private:
    // The ticked boxes.
    struct Secim {
        bool plakalar = false, operatorler = false, kodlar = false, yoneticiSifresi = false, baslik = false,
             siradakiFisNo = false, sabitDaralar = false, tartiKacirma = false;
    };
    // What the reading leaves for the GUI thread besides the items above.
    struct Okunan {
        std::optional<std::string> hata;  // the text to show; nothing goes back
        std::vector<SabitDara> daralar;
        bool daraUyumsuz = false;
        bool kacirmaUyumsuz = false;
    };
    // False when the dialog stays open (a message has been shown, or Cancel).
    bool oku(const std::string& yol);
    // Runs on the worker: fills the items of the ticked boxes; shows nothing.
    Okunan kaynakOku(const std::string& yol, const Secim& secim, const std::stop_token& st);
    void temizle();

    const std::vector<KodAlan>& kodAlanlar_;
    const std::map<std::string, SabitDara>& sabitDaralar_;
    const std::optional<std::vector<Plaka>>& bekleyenPlakalar_;
    const std::optional<std::vector<std::vector<Kod>>>& bekleyenKodlar_;
};

}  // namespace zozere
