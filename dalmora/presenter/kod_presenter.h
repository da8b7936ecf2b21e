// The code editor and its add and rename dialogs; they write the database at once.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "dalmora/presenter/dialog_presenter.h"
#include "model/kod.h"
#include "model/kodalan.h"

namespace zozere {

class IKodDuzenleView : public IView {
public:
    virtual void setKodAlanlar(const std::vector<std::string>& adlar) = 0;
    virtual void setKodAlan(int i) = 0;
    // The chosen code field's index, none when there is none.
    virtual std::optional<int> kodAlan() const = 0;
    // The code list: names (shown sorted) with their check boxes.
    virtual void setKodlar(const std::vector<std::pair<std::string, bool>>& kodlar) = 0;
    virtual std::vector<std::pair<std::string, bool>> kodlar() const = 0;
    virtual std::optional<std::string> seciliKod() const = 0;
};

class IKodEkleView : public IView {
public:
    virtual std::string ad() const = 0;
    virtual void setAd(const std::string& ad) = 0;
};

class KodDuzenlePresenter : public DialogPresenter<IKodDuzenleView> {
public:
    KodDuzenlePresenter(Presenter& parent, std::vector<KodAlan> kodAlanlar);

    void refreshKod();
    void kodAlanSecildi();
    void ekleSecildi();
    void duzenleSecildi();
    void silSecildi();
    void tumunuSilSecildi();
    void gorunurDegisti();

    std::vector<KodAlan> kodAlanlar;
    std::optional<std::map<std::string, std::vector<Kod>>> kodDict;

private:
    // The chosen field and its stored codes, when there are any.
    std::optional<std::pair<KodAlan, std::vector<Kod>>> seciliAlan() const;
    void yenile();
};

class KodEklePresenter : public DialogPresenter<IKodEkleView> {
public:
    KodEklePresenter(Presenter& parent, KodAlan kodAlan, std::vector<Kod> kodlar);
    void tamamSecildi();

protected:
    // For the rename dialog, which shows its own window first.
    KodEklePresenter(Presenter& parent, KodAlan kodAlan, std::vector<Kod> kodlar, bool gorunur);
    virtual void yaz(const Kod& yeni);

    KodAlan kodAlan_;
    std::vector<Kod> kodlar_;
    bool gorunur_ = true;
};

class KodAdDuzenlePresenter : public KodEklePresenter {
public:
    KodAdDuzenlePresenter(Presenter& parent, Kod k, std::vector<Kod> kodlar);

protected:
    void yaz(const Kod& yeni) override;

private:
    Kod eski_;
};

}  // namespace zozere
