// Missed-weighing control: its settings and one suspicion record.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "agirlik.h"
#include "datetime.h"
#include "koperator.h"
#include "plaka.h"

namespace zozere {

class SabitDara;

class TartiKacirmaKontrol {
public:
    // Raw 400 without unit or decimals; read back it takes the division's.
    static Agirlik DEFAULT_BELIRLEYICI_AGIRLIK();

    explicit TartiKacirmaKontrol(bool aktif = false,
                                 std::optional<Agirlik> belirleyiciAgirlik = std::nullopt);

    // Installs a default (inactive, 400) when none is installed.
    static std::shared_ptr<TartiKacirmaKontrol> getInstance();
    static void setInstance(std::shared_ptr<TartiKacirmaKontrol> k);

    bool aktif() const noexcept { return aktif_; }
    void setAktif(bool a) { aktif_ = a; }
    // A reading at or above it counts as a vehicle on the platform.
    const Agirlik& belirleyiciAgirlik() const noexcept { return belirleyiciAgirlik_; }
    void setBelirleyiciAgirlik(Agirlik a) { belirleyiciAgirlik_ = std::move(a); }

    std::shared_ptr<TartiKacirmaKontrol> kopyala() const;

    friend bool operator==(const TartiKacirmaKontrol&, const TartiKacirmaKontrol&) = default;

private:
    bool aktif_ = false;
    Agirlik belirleyiciAgirlik_;
};

class TartiKacirma {
public:
    static constexpr int DURUM_TARTI_KAYDEDILMIS = 0;
    static constexpr int DURUM_TARTI_KAYDEDILMEMIS = 1;
    static constexpr int DURUM_SABIT_DARA_KAYDEDILMIS_AMA_HALA_TARTI_KAYDEDILMEMIS = 2;
    static constexpr int DURUM_SABIT_DARA_KAYDEDILMIS_AMA_SILINMIS = 3;

    explicit TartiKacirma(std::optional<KOperator> kOperator = std::nullopt,
                          std::optional<DateTime> tarih = std::nullopt,
                          int durum = DURUM_TARTI_KAYDEDILMEMIS,
                          std::optional<Plaka> plaka = std::nullopt,
                          std::optional<Agirlik> gozlenenMaxAgirlik = std::nullopt);

    // The operator on duty when the suspicion began.
    const std::optional<KOperator>& kOperator() const noexcept { return kOperator_; }
    void setKOperator(std::optional<KOperator> k) { kOperator_ = std::move(k); }
    const std::optional<DateTime>& tarih() const noexcept { return tarih_; }
    void setTarih(std::optional<DateTime> t) { tarih_ = t; }
    int durum() const noexcept { return durum_; }
    void setDurum(int d) { durum_ = d; }
    const std::optional<Plaka>& plaka() const noexcept { return plaka_; }
    void setPlaka(std::optional<Plaka> p) { plaka_ = std::move(p); }
    const std::optional<Agirlik>& gozlenenMaxAgirlik() const noexcept { return gozlenenMaxAgirlik_; }
    void setGozlenenMaxAgirlik(std::optional<Agirlik> a) { gozlenenMaxAgirlik_ = std::move(a); }

    // The row this record was stored as or read from, in the file at hand;
    // none until it is stored. Two records of one operator and one second
    // (two stations) are told apart by it.
    std::optional<long long> id() const noexcept { return id_; }
    void setId(std::optional<long long> id) { id_ = id; }

    // Takes the constant tare's plate, state 2.
    void sabitDaraKaydet(const SabitDara& sabitDara);
    // State 3; the plate stays.
    void sabitDaraSil();
    // Explanation of states 2 and 3 (translated), empty otherwise.
    std::string aciklama() const;

    friend bool operator==(const TartiKacirma&, const TartiKacirma&) = default;

private:
    std::optional<KOperator> kOperator_;
    std::optional<DateTime> tarih_;
    int durum_ = DURUM_TARTI_KAYDEDILMEMIS;
    std::optional<Plaka> plaka_;
    std::optional<Agirlik> gozlenenMaxAgirlik_;
    std::optional<long long> id_;
};

}  // namespace zozere
