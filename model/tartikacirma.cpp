/*
 * Keeps the missed-weighing control settings as one lazily created, process-wide object that is
 * swapped under a mutex. It also moves a suspicion record between its constant-tare states and
 * turns states 2 and 3 into a translated explanation that names the plate.
 */
#include "tartikacirma.h"

#include <mutex>

#include "sabitdara.h"
#include "translation.h"

namespace zozere {

namespace {
// Guards only which object is installed; the fields of an installed object are read and set
// without it.
std::mutex instanceMutex;
std::shared_ptr<TartiKacirmaKontrol> instanceValue;
}  // namespace

Agirlik TartiKacirmaKontrol::DEFAULT_BELIRLEYICI_AGIRLIK()
{
    return Agirlik::withoutDivision(400);
}

TartiKacirmaKontrol::TartiKacirmaKontrol(bool aktif, std::optional<Agirlik> belirleyiciAgirlik)
    : aktif_(aktif),
      belirleyiciAgirlik_(belirleyiciAgirlik ? std::move(*belirleyiciAgirlik)
                                             : DEFAULT_BELIRLEYICI_AGIRLIK())
{
}

// Creates the default under the lock, so callers racing on the first call all get the same object.
std::shared_ptr<TartiKacirmaKontrol> TartiKacirmaKontrol::getInstance()
{
    std::lock_guard lock(instanceMutex);
    if (!instanceValue)
        instanceValue = std::make_shared<TartiKacirmaKontrol>();
    return instanceValue;
}

// Anyone still holding the previous pointer keeps that object alive and unchanged.
void TartiKacirmaKontrol::setInstance(std::shared_ptr<TartiKacirmaKontrol> k)
{
    std::lock_guard lock(instanceMutex);
    instanceValue = std::move(k);
}

std::shared_ptr<TartiKacirmaKontrol> TartiKacirmaKontrol::kopyala() const
{
    return std::make_shared<TartiKacirmaKontrol>(aktif_, belirleyiciAgirlik_);
}

TartiKacirma::TartiKacirma(std::optional<KOperator> kOperator, std::optional<DateTime> tarih,
                           int durum, std::optional<Plaka> plaka,
                           std::optional<Agirlik> gozlenenMaxAgirlik)
    : kOperator_(std::move(kOperator)), tarih_(tarih), durum_(durum), plaka_(std::move(plaka)),
      gozlenenMaxAgirlik_(std::move(gozlenenMaxAgirlik))
{
}

void TartiKacirma::sabitDaraKaydet(const SabitDara& sabitDara)
{
    plaka_ = sabitDara.plaka();
    durum_ = DURUM_SABIT_DARA_KAYDEDILMIS_AMA_HALA_TARTI_KAYDEDILMEMIS;
}

// Leaves plaka_ alone, so the state-3 explanation can still name the vehicle whose tare was
// deleted.
void TartiKacirma::sabitDaraSil()
{
    durum_ = DURUM_SABIT_DARA_KAYDEDILMIS_AMA_SILINMIS;
}

std::string TartiKacirma::aciklama() const
{
    // A record without a plate still gets its explanation, with an empty name inside the quotes.
    std::string plaka = plaka_ ? plaka_->ad() : std::string();
    switch (durum_) {
    case DURUM_SABIT_DARA_KAYDEDILMIS_AMA_HALA_TARTI_KAYDEDILMEMIS:
        return format(
            _("Constant tare of vehicle with license plate '%s' had been saved but there is not any 2. weighing saved with this constant tare."),
            plaka);
    case DURUM_SABIT_DARA_KAYDEDILMIS_AMA_SILINMIS:
        return format(
            _("Constant tare of vehicle with license plate '%s' had been saved but then deleted without saving any 2. weighing."),
            plaka);
    default:
        return {};
    }
}

}  // namespace zozere
