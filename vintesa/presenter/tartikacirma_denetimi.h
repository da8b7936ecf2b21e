// The missed-weighing control of the operator program: one open suspicion
// record and one waiting-for-exit flag per indicator, and, on a thread of its
// own, the stores of new records and the batched writes of raised highest
// weights. The step of a reading never touches the database: an indicator
// thread neither takes the process-wide database lock nor waits on the file.
//
// Lock order: the database action first, then this object's lock. The lock is
// held only for list and field accesses, never during a database action.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "model/agirlik.h"
#include "model/tartikacirma.h"
#include "model/translation.h"

namespace zozere {

class Database;
class Indikator;
class IndikatorStatus;

class TartiKacirmaDenetimi {
public:
    using Kayit = std::shared_ptr<TartiKacirma>;

    static constexpr const char* BEKLE_MESAJI = N_("Waiting for the vehicle to exit the platform");
    static constexpr std::chrono::milliseconds GECIKME{100};
    static constexpr std::chrono::milliseconds ARA{1000};
    // The background stores never hold the process's database lock while they
    // wait for a file another program holds: each try waits this long at most
    // (for the lock and for the file), gives the lock back, and the store is
    // tried again this much later.
    static constexpr std::chrono::milliseconds DENEME_BEKLEMESI{100};
    static constexpr std::chrono::milliseconds YENIDEN_DENEME{250};
    // A spell of failed stores runs from the first failed try to the next
    // stored one; a spell of failed batches to the next written batch, which a
    // store of new records during the spell starts at once. The operator is
    // told once the new records' busy spell has lasted this long (two full
    // busy waits).
    static constexpr std::chrono::milliseconds MESGUL_BILDIRIMI{10000};

    // What the status callback does after the step.
    enum class Adim {
        devam,           // show the reading and decide whether it may be weighed
        aracBekleniyor,  // show the waiting message and end the callback
    };
    struct AdimSonucu {
        Adim adim = Adim::devam;
    };

    // What the store of new records tells the program, from the batch thread.
    struct Bildirim {
        // A new record could not be stored (the file is not merely busy): the
        // fatal path with the error's text. Told once.
        std::function<void(const std::string&)> olumcul;
        // The store of new records still fails MESGUL_BILDIRIMI into one busy
        // spell, or a batch failed for another reason than a busy file (its
        // records wait for the next batch): the error's text, shown to the
        // operator once per spell; the program goes on.
        std::function<void(const std::string&)> mesgul;
    };

    TartiKacirmaDenetimi(std::size_t indikatorSayisi, TartiKacirmaKontrol kontrol, Bildirim bildirim = {});
    // Ends the batch thread and writes what still waits, unless durdur did.
    ~TartiKacirmaDenetimi();
    TartiKacirmaDenetimi(const TartiKacirmaDenetimi&) = delete;
    TartiKacirmaDenetimi& operator=(const TartiKacirmaDenetimi&) = delete;

    bool aktif() const noexcept { return kontrol_.aktif(); }
    const TartiKacirmaKontrol& kontrol() const noexcept { return kontrol_; }

    // The step of one reading of indicator i (the active one), on its thread;
    // a new record is kept in memory and stored by the batch thread.
    AdimSonucu adim(std::size_t i, const IndikatorStatus& status);
    // A weighing or a constant tare was saved on indicator i.
    void tartiYapildi(std::size_t i);
    // Indicator i lost its connection: its record is forgotten, its flag cleared.
    void baglantiKoptu(std::size_t i);

    // The open record of indicator i, or none.
    Kayit supheli(std::size_t i) const;
    // A consistent copy of a record's fields.
    TartiKacirma kopya(const Kayit& k) const;

    // Inside a save's transaction: delete or store a record by its own row; a
    // record not stored yet, or whose row is no longer there (the
    // administration program rewrote the list), changes nothing and is no error.
    static bool sil(Database& db, const TartiKacirma& t);
    static bool guncelle(Database& db, const TartiKacirma& t);

    // After the commit of a save that deleted `k`: state 0 in memory, out of the
    // pending list and out of a batch not yet written.
    void silindi(const Kayit& k);
    // After the commit of a save that stored `yazilan` for `k`: `k` takes its
    // state and plate; it leaves the pending list unless its weight rose since.
    void saklandi(const Kayit& k, const TartiKacirma& yazilan);
    // After the commit of a save that changed stored records other than through
    // `saklandi` (a constant tare deleted or replaced): the records in memory
    // of the same rows take their state and plate, so that no batch writes the
    // old state back.
    void degisti(const std::vector<TartiKacirma>& saklananlar);

    // Queues a changed record for the batched write.
    void updateTartiKacirma(const Kayit& k);
    // Ends the batch thread (a try under way completes), then stores the new
    // records still waiting and writes the records still pending, in that
    // order, on the calling thread: its wait for a busy file is the usual one,
    // cut short by its BeklemeKapsami. Only the first call does this; it gives
    // the error's text when something could not be stored (a store that failed
    // for good before was told by the fatal path and is not tried again).
    std::optional<std::string> durdur();

    // The waiting message of an indicator: short text and long text.
    static std::pair<std::string, std::string> bekleMesajlari(const Indikator& ind);
    // `w` brought to the installation's division; none when it cannot be.
    static std::optional<Agirlik> bolunmede(const Agirlik& w);

    // For tests and the main presenter's state.
    bool aracinPlatformdanInmesiBekleniyor(std::size_t i) const;
    std::vector<Kayit> tartiKacirmaUpdateList() const;
    bool tartiKacirmaUpdateEdilebilir() const;
    // Batches written so far (each one database action), and tries that failed.
    int yazilanBatchSayisi() const;
    int basarisizBatchSayisi() const;
    // New records in memory, not stored yet.
    std::size_t saklanacakSayisi() const;

private:
    enum class Saklama { tamam, mesgul, hata };
    using Saat = std::chrono::steady_clock;
    // A spell of failed tries of one kind of store, told once.
    struct HataDonemi {
        std::optional<Saat::time_point> basi;
        bool bildirildi = false;
        // After a try begun at `t` failed: whether the operator is told now. A
        // busy file is told once the spell has lasted `mesgulEsigi`, never
        // without one; any other failure at once.
        bool basarisiz(Saklama sonuc, Saat::time_point t, std::optional<std::chrono::milliseconds> mesgulEsigi);
        void bitti() noexcept { basi.reset(); bildirildi = false; }
    };
    // Stores the new records that wait for it, in one database action.
    Saklama bekleyenleriSakla(std::string& hata);
    // Writes the batch; records not stored yet are left to their store. A
    // failed batch loses nothing: its records wait for the next one.
    Saklama tartiKacirmaUpdateEt(std::string& hata);
    // A failed batch's records back into the pending list.
    void geriKoy(const std::vector<Kayit>& yazilamayanlar);
    // Queues `k`, under the lock; whether a batch was started.
    bool siraya(const Kayit& k);
    void calis();
    void bildir(const std::function<void(const std::string&)>& f, const std::string& mesaj);
    void listedenCikar(std::vector<Kayit>& liste, const Kayit& k);

    TartiKacirmaKontrol kontrol_;
    std::optional<Agirlik> belirleyici_;
    // Each indicator's last reading and its weight in the division, so that a
    // steady reading is not converted again; used by that indicator's thread only.
    struct Donusum {
        std::optional<Agirlik> okunan;
        std::shared_ptr<const Agirlik> taksimat;
        std::optional<Agirlik> bolunmede;
    };
    std::vector<Donusum> donusumler_;

    mutable std::mutex mutex_;
    std::condition_variable cv_;
    std::vector<Kayit> tartiKacirmaSupheliDurumlar_;
    std::vector<bool> aracinPlatformdanInmesiBekleniyormuListesi_;
    std::vector<Kayit> tartiKacirmaUpdateList_;
    std::vector<Kayit> updateEdilenTartiKacirmalar_;
    bool tartiKacirmaUpdateEdilebilir_ = true;
    bool batchBekliyor_ = false;
    std::chrono::steady_clock::time_point batchZamani_{};
    // The pause after a batch.
    bool araVar_ = false;
    std::chrono::steady_clock::time_point araSonu_{};
    bool durdur_ = false;
    bool durduruldu_ = false;
    int yazilanBatch_ = 0;
    int basarisizBatch_ = 0;
    // The spell of failed batches.
    HataDonemi guncellemeDonemi_;
    // New records not stored yet, oldest first; when the next store is tried;
    // their busy spell; a store failed for good.
    std::vector<Kayit> saklanacaklar_;
    std::chrono::steady_clock::time_point saklaZamani_{};
    HataDonemi saklamaDonemi_;
    bool saklamaBitti_ = false;
    Bildirim bildirim_;
    std::thread thread_;
};

}  // namespace zozere
