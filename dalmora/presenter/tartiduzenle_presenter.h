// Correcting a stored weighing: the ticket-number prompt and the weighing edit.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "dalmora/presenter/dialog_presenter.h"
#include "model/cifttarti.h"
#include "model/kodalan.h"

namespace zozere {

// Fixed Turkish texts of the two dialogs.
inline constexpr const char* TARTI_DUZENLE_BASLIK = "Tartı Düzenle";
inline constexpr const char* PLAKA_NO_ETIKET = "Plaka No:";
inline constexpr const char* FISNO_GIRIN = "Lütfen fiş numarası girin";
inline constexpr const char* GECERLI_FISNO_GIRIN = "Lütfen geçerli bir fiş numarası girin";
inline constexpr const char* FISNO_TARTI_YOK = "Bu fiş numarasına ait tartı bulunamadı";

class ITartiDuzenleFisNoSorView : public IView {
public:
    virtual std::string fisno() const = 0;
};

class ITartiDuzenleView : public IView {
public:
    static constexpr int KOD_SATIRI = 5;
    virtual void setFisNo(const std::string& fisNo) = 0;
    virtual std::string plaka() const = 0;
    virtual void setPlaka(const std::string& plaka) = 0;
    // Row i (0 to 4): its label and its text.
    virtual void setKodEtiket(int i, const std::string& etiket) = 0;
    virtual std::string kod(int i) const = 0;
    virtual void setKod(int i, const std::string& kod) = 0;
};

class TartiDuzenleFisNoSorPresenter : public DialogPresenter<ITartiDuzenleFisNoSorView> {
public:
    explicit TartiDuzenleFisNoSorPresenter(Presenter& parent);
    void tamamSecildi();
    long long fisno = 0;
};

class TartiDuzenlePresenter : public DialogPresenter<ITartiDuzenleView> {
public:
    // Given the installation's code fields in stored order.
    TartiDuzenlePresenter(Presenter& parent, std::vector<KodAlan> kodAlanlar, std::int64_t id);
    void tamamSecildi();

private:
    std::vector<KodAlan> kodAlanlar_;
    std::int64_t id_;
    std::optional<CiftTarti> ciftTarti_;
};

}  // namespace zozere
