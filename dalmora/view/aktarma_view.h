// The three import dialogs of the Information Import/Export page.
#pragma once

#include <string>

#include "dalmora/presenter/aktarma_presenter.h"
#include "view/windowview.h"

namespace zozere {

// What differs between the three dialogs.
struct ImportTanimi {
    const char* baslik;
    wxSizer* (*yerlesim)(wxWindow*, bool, bool);
    const char* resim;
    const char* gozatBaslik;
    const char* dosyaTuru;  // the filter's type text
    const char* desen;      // "ini" or "dat": no dot, so any name ending in it matches
};

template <class I>
class ImportView : public view::DialogView<I> {
public:
    ImportView(wxWindow* parent, const ImportTanimi& tanim);

    std::string dosya() const override;
    void dosyaOdakla() override;
    // "&Browse...": an open-file dialog; its choice goes into the path field.
    void gozat();

protected:
    bool kutu(int n) const;
    void kutuOdakla(int n);

private:
    ImportTanimi tanim_;
};

class CfgImportView : public ImportView<ICfgImportView> {
public:
    using Arayuz = ICfgImportView;
    explicit CfgImportView(wxWindow* parent);
    bool yaziciSecenekleri() const override { return kutu(0); }
    bool indikatorSecenekleri() const override { return kutu(1); }
};

class DbImportView : public ImportView<IDbImportView> {
public:
    using Arayuz = IDbImportView;
    explicit DbImportView(wxWindow* parent);
    bool plakalar() const override { return kutu(0); }
    bool operatorler() const override { return kutu(1); }
    bool kodAlanDegerleri() const override { return kutu(2); }
    bool yoneticiSifresi() const override { return kutu(3); }
    bool baslik() const override { return kutu(4); }
    bool siradakiFisNo() const override { return kutu(5); }
    bool sabitDaralar() const override { return kutu(6); }
    bool tartiKacirma() const override { return kutu(7); }
    void sabitDaralarOdakla() override { kutuOdakla(6); }
    void tartiKacirmaOdakla() override { kutuOdakla(7); }
};

class FisFormatImportView : public ImportView<IFisFormatImportView> {
public:
    using Arayuz = IFisFormatImportView;
    explicit FisFormatImportView(wxWindow* parent);
    bool girisFisiFormati() const override { return kutu(0); }
    bool cikisFisiFormati() const override { return kutu(1); }
    bool degiskenler() const override { return kutu(2); }
};

// Installs the makers of the three dialogs.
void installAktarmaViews();

}  // namespace zozere
