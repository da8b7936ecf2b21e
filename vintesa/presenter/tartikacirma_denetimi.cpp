#include "vintesa/presenter/tartikacirma_denetimi.h"

#include <algorithm>

#include "model/database.h"
#include "model/indikator.h"
#include "model/koperator.h"
#include "model/log.h"
#include "model/util.h"
#include "model/zozereexception.h"
#include "vintesa/presenter/vintesa_presenter.h"

namespace zozere {

TartiKacirmaDenetimi::TartiKacirmaDenetimi(std::size_t indikatorSayisi, TartiKacirmaKontrol kontrol,
                                           Bildirim bildirim)
    : kontrol_(std::move(kontrol)), donusumler_(indikatorSayisi), tartiKacirmaSupheliDurumlar_(indikatorSayisi),
      aracinPlatformdanInmesiBekleniyormuListesi_(indikatorSayisi, false), bildirim_(std::move(bildirim))
{
    belirleyici_ = bolunmede(kontrol_.belirleyiciAgirlik());
    if (kontrol_.aktif())
        thread_ = std::thread([this] { calis(); });
}

TartiKacirmaDenetimi::~TartiKacirmaDenetimi() { durdur(); }

std::optional<Agirlik> TartiKacirmaDenetimi::bolunmede(const Agirlik& w)
{
    try {
        return Agirlik(w.deger(), w.birim(), w.noktaninYeri(), true);
    } catch (const std::exception& e) {
        util::logException(e, "Ağırlık bölüntüye getirilemedi");
        return std::nullopt;
    }
}

TartiKacirmaDenetimi::AdimSonucu TartiKacirmaDenetimi::adim(std::size_t i, const IndikatorStatus& status)
{
    if (!kontrol_.aktif() || i >= tartiKacirmaSupheliDurumlar_.size())
        return {};
    const Agirlik* agirlik = nullptr;
    // A reading the display refuses (over range, or a number longer than its
    // cells) cannot be weighed: it is no vehicle's weight here either.
    if (status.agirlik && !status.yukariAsim && VintesaPresenter::gostergeyeSigar(*status.agirlik)) {
        Donusum& d = donusumler_[i];
        auto taksimat = util::taksimatPtr();
        if (!d.okunan || !(*d.okunan == *status.agirlik) || d.taksimat != taksimat) {
            d.bolunmede = bolunmede(*status.agirlik);
            d.okunan = *status.agirlik;
            d.taksimat = std::move(taksimat);
        }
        if (d.bolunmede)
            agirlik = &*d.bolunmede;
    }
    if (agirlik && belirleyici_) {
        if (agirlik->deger() >= belirleyici_->deger()) {
            Kayit yukselen;
            bool yeni = false;
            {
                std::lock_guard lock(mutex_);
                Kayit& k = tartiKacirmaSupheliDurumlar_[i];
                if (k) {
                    if (k->durum() != TartiKacirma::DURUM_TARTI_KAYDEDILMIS &&
                        (!k->gozlenenMaxAgirlik() || agirlik->deger() > k->gozlenenMaxAgirlik()->deger())) {
                        k->setGozlenenMaxAgirlik(*agirlik);
                        yukselen = k;
                    }
                } else {
                    yeni = true;
                }
            }
            if (yukselen)
                updateTartiKacirma(yukselen);
            if (yeni) {
                // It is the indicator's record from now on, stored or not: the
                // batch thread stores it, and the readings meanwhile raise its
                // highest weight in memory.
                auto k = std::make_shared<TartiKacirma>(KOperator::getInstance(), DateTime::now(),
                                                        TartiKacirma::DURUM_TARTI_KAYDEDILMEMIS, std::nullopt,
                                                        *agirlik);
                {
                    std::lock_guard lock(mutex_);
                    tartiKacirmaSupheliDurumlar_[i] = k;
                    if (saklanacaklar_.empty())
                        saklaZamani_ = std::chrono::steady_clock::now();
                    saklanacaklar_.push_back(k);
                }
                cv_.notify_all();
            }
        } else {
            std::lock_guard lock(mutex_);
            tartiKacirmaSupheliDurumlar_[i].reset();
            aracinPlatformdanInmesiBekleniyormuListesi_[i] = false;
        }
    }
    std::lock_guard lock(mutex_);
    return {aracinPlatformdanInmesiBekleniyormuListesi_[i] ? Adim::aracBekleniyor : Adim::devam};
}

TartiKacirmaDenetimi::Saklama TartiKacirmaDenetimi::bekleyenleriSakla(std::string& hata)
{
    {
        std::lock_guard lock(mutex_);
        if (saklanacaklar_.empty())
            return Saklama::tamam;
    }
    std::vector<Kayit> yazilanlar;
    try {
        DatabaseOturumu oturum;
        DatabaseIslemi islem(*oturum);
        // The copies are taken inside the action: a save that deleted a record
        // meanwhile (state 0) or gave it a constant tare's plate is respected,
        // and the highest weight is the one of the last reading before it.
        std::vector<std::pair<Kayit, TartiKacirma>> kopyalar;
        {
            std::lock_guard lock(mutex_);
            yazilanlar = saklanacaklar_;
            for (const auto& k : yazilanlar)
                if (k->durum() != TartiKacirma::DURUM_TARTI_KAYDEDILMIS)
                    kopyalar.emplace_back(k, *k);
        }
        for (auto& [k, t] : kopyalar)
            oturum->insert_TartiKacirma(t);
        islem.commit();
        // Still inside the action: a save finds the record by its own row.
        std::lock_guard lock(mutex_);
        for (const auto& [k, t] : kopyalar)
            k->setId(t.id());
    } catch (const BusyDatabaseException& e) {
        util::logException(e, "Tartı kaçırma kaydı bekletiliyor");
        hata = e.what();
        return Saklama::mesgul;
    } catch (const std::exception& e) {
        util::logException(e, "Tartı kaçırma kaydedilemedi");
        hata = e.what();
        return Saklama::hata;
    }
    std::lock_guard lock(mutex_);
    for (const auto& k : yazilanlar)
        listedenCikar(saklanacaklar_, k);
    saklamaDonemi_.bitti();
    // A spell of failed batches may have lost its records to the saves. Its
    // fault is known gone only from a write of the kind that failed: the stored
    // records are written by a batch at once, whose success ends the spell and
    // whose failure is the same spell's, not told again.
    if (guncellemeDonemi_.basi)
        for (const auto& k : yazilanlar)
            if (k->id() && k->durum() != TartiKacirma::DURUM_TARTI_KAYDEDILMIS)
                siraya(k);
    return Saklama::tamam;
}

void TartiKacirmaDenetimi::tartiYapildi(std::size_t i)
{
    if (!kontrol_.aktif() || i >= aracinPlatformdanInmesiBekleniyormuListesi_.size())
        return;
    std::lock_guard lock(mutex_);
    aracinPlatformdanInmesiBekleniyormuListesi_[i] = true;
}

void TartiKacirmaDenetimi::baglantiKoptu(std::size_t i)
{
    std::lock_guard lock(mutex_);
    if (i >= tartiKacirmaSupheliDurumlar_.size())
        return;
    tartiKacirmaSupheliDurumlar_[i].reset();
    aracinPlatformdanInmesiBekleniyormuListesi_[i] = false;
}

TartiKacirmaDenetimi::Kayit TartiKacirmaDenetimi::supheli(std::size_t i) const
{
    if (!kontrol_.aktif())
        return nullptr;
    std::lock_guard lock(mutex_);
    return i < tartiKacirmaSupheliDurumlar_.size() ? tartiKacirmaSupheliDurumlar_[i] : nullptr;
}

TartiKacirma TartiKacirmaDenetimi::kopya(const Kayit& k) const
{
    std::lock_guard lock(mutex_);
    return *k;
}

// A record without an id is not stored yet: there is no row of it to change,
// and its store takes its state in memory. Operator and time alone could name
// another station's record.
bool TartiKacirmaDenetimi::sil(Database& db, const TartiKacirma& t)
{
    return t.id() && db.delete_TartiKacirma(t);
}

bool TartiKacirmaDenetimi::guncelle(Database& db, const TartiKacirma& t)
{
    return t.id() && db.update_TartiKacirma(t);
}

void TartiKacirmaDenetimi::listedenCikar(std::vector<Kayit>& liste, const Kayit& k)
{
    liste.erase(std::remove(liste.begin(), liste.end(), k), liste.end());
}

void TartiKacirmaDenetimi::silindi(const Kayit& k)
{
    if (!k)
        return;
    std::lock_guard lock(mutex_);
    k->setDurum(TartiKacirma::DURUM_TARTI_KAYDEDILMIS);
    listedenCikar(tartiKacirmaUpdateList_, k);
    listedenCikar(updateEdilenTartiKacirmalar_, k);
}

void TartiKacirmaDenetimi::saklandi(const Kayit& k, const TartiKacirma& yazilan)
{
    if (!k)
        return;
    std::lock_guard lock(mutex_);
    k->setDurum(yazilan.durum());
    k->setPlaka(yazilan.plaka());
    if (k->gozlenenMaxAgirlik() == yazilan.gozlenenMaxAgirlik()) {
        listedenCikar(tartiKacirmaUpdateList_, k);
        listedenCikar(updateEdilenTartiKacirmalar_, k);
    }
}

namespace {

// A stored record is found by its own row.
bool ayniKayit(const TartiKacirma& a, const TartiKacirma& b)
{
    return a.id() && a.id() == b.id();
}

}  // namespace

void TartiKacirmaDenetimi::degisti(const std::vector<TartiKacirma>& saklananlar)
{
    if (saklananlar.empty())
        return;
    std::lock_guard lock(mutex_);
    auto uygula = [&](const Kayit& k) {
        if (!k)
            return;
        for (const auto& s : saklananlar)
            if (ayniKayit(*k, s)) {
                k->setDurum(s.durum());
                k->setPlaka(s.plaka());
            }
    };
    // A record is shared by these lists: setting it once is enough, but a
    // record may sit in a list after it left the suspicion list.
    for (const auto& k : tartiKacirmaSupheliDurumlar_)
        uygula(k);
    for (const auto& k : tartiKacirmaUpdateList_)
        uygula(k);
    for (const auto& k : updateEdilenTartiKacirmalar_)
        uygula(k);
}

void TartiKacirmaDenetimi::updateTartiKacirma(const Kayit& k)
{
    bool baslar;
    {
        std::lock_guard lock(mutex_);
        baslar = siraya(k);
    }
    if (baslar)
        cv_.notify_all();
}

bool TartiKacirmaDenetimi::siraya(const Kayit& k)
{
    listedenCikar(tartiKacirmaUpdateList_, k);
    tartiKacirmaUpdateList_.push_back(k);
    if (!tartiKacirmaUpdateEdilebilir_ || durdur_ || !thread_.joinable())
        return false;
    tartiKacirmaUpdateEdilebilir_ = false;
    updateEdilenTartiKacirmalar_ = std::move(tartiKacirmaUpdateList_);
    tartiKacirmaUpdateList_.clear();
    batchBekliyor_ = true;
    batchZamani_ = std::chrono::steady_clock::now() + GECIKME;
    return true;
}

bool TartiKacirmaDenetimi::HataDonemi::basarisiz(Saklama sonuc, Saat::time_point t,
                                                 std::optional<std::chrono::milliseconds> mesgulEsigi)
{
    // The spell began with its first failed try.
    if (!basi)
        basi = t;
    if (bildirildi)
        return false;
    if (sonuc == Saklama::mesgul && (!mesgulEsigi || Saat::now() - *basi < *mesgulEsigi))
        return false;
    bildirildi = true;
    return true;
}

void TartiKacirmaDenetimi::calis()
{
    setThreadName("TartiKacirmaThread");
    std::unique_lock lock(mutex_);
    while (!durdur_) {
        const bool saklanacak = !saklanacaklar_.empty() && !saklamaBitti_;
        const auto simdi = Saat::now();
        if (saklanacak && simdi >= saklaZamani_) {
            // New records first: an update never runs before its insert.
            lock.unlock();
            std::string mesaj;
            Saklama sonuc;
            {
                BeklemeKapsami kapsam(DENEME_BEKLEMESI);
                sonuc = bekleyenleriSakla(mesaj);
            }
            lock.lock();
            bool bildirilecek = sonuc == Saklama::hata;
            if (sonuc == Saklama::mesgul) {
                saklaZamani_ = Saat::now() + YENIDEN_DENEME;
                bildirilecek = saklamaDonemi_.basarisiz(sonuc, simdi, MESGUL_BILDIRIMI);
            } else if (sonuc == Saklama::hata) {
                saklamaBitti_ = true;
            }
            if (durdur_ || !bildirilecek)
                continue;
            lock.unlock();
            bildir(sonuc == Saklama::hata ? bildirim_.olumcul : bildirim_.mesgul, mesaj);
            lock.lock();
        } else if (batchBekliyor_ && simdi >= batchZamani_) {
            batchBekliyor_ = false;
            lock.unlock();
            std::string mesaj;
            Saklama sonuc;
            {
                BeklemeKapsami kapsam(DENEME_BEKLEMESI);
                sonuc = tartiKacirmaUpdateEt(mesaj);
            }
            lock.lock();
            araVar_ = true;
            araSonu_ = Saat::now() + ARA;
            // The records wait for the next batch. A busy file is told by the
            // store of new records and by the saves; any other failure at once.
            if (sonuc == Saklama::tamam) {
                guncellemeDonemi_.bitti();
            } else if (guncellemeDonemi_.basarisiz(sonuc, simdi, std::nullopt) && !durdur_) {
                lock.unlock();
                bildir(bildirim_.mesgul, mesaj);
                lock.lock();
            }
        } else if (araVar_ && simdi >= araSonu_) {
            araVar_ = false;
            if (!tartiKacirmaUpdateList_.empty()) {
                updateEdilenTartiKacirmalar_ = std::move(tartiKacirmaUpdateList_);
                tartiKacirmaUpdateList_.clear();
                batchBekliyor_ = true;
                batchZamani_ = Saat::now() + GECIKME;
            } else {
                tartiKacirmaUpdateEdilebilir_ = true;
            }
        } else {
            std::optional<Saat::time_point> sonraki;
            auto ekle = [&](bool var, Saat::time_point t) {
                if (var && (!sonraki || t < *sonraki))
                    sonraki = t;
            };
            ekle(saklanacak, saklaZamani_);
            ekle(batchBekliyor_, batchZamani_);
            ekle(araVar_, araSonu_);
            if (sonraki)
                cv_.wait_until(lock, *sonraki);
            else
                cv_.wait(lock);
        }
    }
}

void TartiKacirmaDenetimi::bildir(const std::function<void(const std::string&)>& f, const std::string& mesaj)
{
    if (!f)
        return;
    try {
        f(mesaj);
    } catch (const std::exception& e) {
        util::logException(e, "Tartı kaçırma bildirimi");
    }
}

TartiKacirmaDenetimi::Saklama TartiKacirmaDenetimi::tartiKacirmaUpdateEt(std::string& hata)
{
    std::vector<Kayit> yazilanlar;
    try {
        // The copies are taken inside the action, so a save that changed a
        // record's state in its own action is never overwritten by older values.
        // A record not stored yet is left out: its store takes its latest values.
        DatabaseOturumu oturum;
        std::vector<TartiKacirma> kopyalar;
        {
            std::lock_guard lock(mutex_);
            for (const auto& k : updateEdilenTartiKacirmalar_)
                if (std::find(saklanacaklar_.begin(), saklanacaklar_.end(), k) == saklanacaklar_.end()) {
                    yazilanlar.push_back(k);
                    kopyalar.push_back(*k);
                }
            updateEdilenTartiKacirmalar_.clear();
        }
        if (kopyalar.empty())
            return Saklama::tamam;
        DatabaseIslemi islem(*oturum);
        for (const auto& t : kopyalar)
            if (!guncelle(*oturum, t))
                logDebug("Tartı kaçırma kaydı artık yok: " + (t.tarih() ? t.tarih()->str() : std::string()));
        islem.commit();
        std::lock_guard lock(mutex_);
        ++yazilanBatch_;
        return Saklama::tamam;
    } catch (const BusyDatabaseException& e) {
        util::logException(e, "Tartı kaçırma güncellemesi bekletiliyor");
        hata = e.what();
        geriKoy(yazilanlar);
        return Saklama::mesgul;
    } catch (const std::exception& e) {
        util::logException(e, "Tartı kaçırma güncellenemedi");
        hata = e.what();
        geriKoy(yazilanlar);
        return Saklama::hata;
    }
}

void TartiKacirmaDenetimi::geriKoy(const std::vector<Kayit>& yazilamayanlar)
{
    // The records go back to the pending list, ahead of those changed since,
    // unless a save deleted them meanwhile; so does a batch that failed before
    // it was taken (its action could not begin). The list holds the records
    // themselves: the next batch writes their latest values, a raise made
    // during the failed one included.
    std::lock_guard lock(mutex_);
    ++basarisizBatch_;
    std::vector<Kayit> batch = yazilamayanlar;
    batch.insert(batch.end(), updateEdilenTartiKacirmalar_.begin(), updateEdilenTartiKacirmalar_.end());
    updateEdilenTartiKacirmalar_.clear();
    std::vector<Kayit> geri;
    for (const auto& k : batch)
        if (k->durum() != TartiKacirma::DURUM_TARTI_KAYDEDILMIS &&
            std::find(tartiKacirmaUpdateList_.begin(), tartiKacirmaUpdateList_.end(), k) ==
                tartiKacirmaUpdateList_.end() &&
            std::find(geri.begin(), geri.end(), k) == geri.end())
            geri.push_back(k);
    tartiKacirmaUpdateList_.insert(tartiKacirmaUpdateList_.begin(), geri.begin(), geri.end());
}

std::optional<std::string> TartiKacirmaDenetimi::durdur()
{
    {
        std::lock_guard lock(mutex_);
        if (durduruldu_)
            return std::nullopt;
        durduruldu_ = durdur_ = true;
    }
    cv_.notify_all();
    if (thread_.joinable())
        thread_.join();
    std::string hata;
    bool saklanacak = false;
    {
        std::lock_guard lock(mutex_);
        // A store that failed for good was told already, by the fatal path.
        saklanacak = !saklamaBitti_;
    }
    if (saklanacak && bekleyenleriSakla(hata) != Saklama::tamam)
        return hata;
    bool yaz = false;
    {
        std::lock_guard lock(mutex_);
        for (auto& k : tartiKacirmaUpdateList_)
            if (std::find(updateEdilenTartiKacirmalar_.begin(), updateEdilenTartiKacirmalar_.end(), k) ==
                updateEdilenTartiKacirmalar_.end())
                updateEdilenTartiKacirmalar_.push_back(std::move(k));
        tartiKacirmaUpdateList_.clear();
        yaz = !updateEdilenTartiKacirmalar_.empty();
    }
    if (yaz && tartiKacirmaUpdateEt(hata) != Saklama::tamam)
        return hata;
    return std::nullopt;
}

std::pair<std::string, std::string> TartiKacirmaDenetimi::bekleMesajlari(const Indikator& ind)
{
    std::string t = ind.takmaIsim();
    if (t.empty()) {
        if (SerialComm* c = ind.comm())
            t = c->str();
    }
    std::string mesaj = _(BEKLE_MESAJI);
    return {t + " - " + mesaj, t + "\n" + mesaj};
}

bool TartiKacirmaDenetimi::aracinPlatformdanInmesiBekleniyor(std::size_t i) const
{
    std::lock_guard lock(mutex_);
    return i < aracinPlatformdanInmesiBekleniyormuListesi_.size() && aracinPlatformdanInmesiBekleniyormuListesi_[i];
}

std::vector<TartiKacirmaDenetimi::Kayit> TartiKacirmaDenetimi::tartiKacirmaUpdateList() const
{
    std::lock_guard lock(mutex_);
    return tartiKacirmaUpdateList_;
}

bool TartiKacirmaDenetimi::tartiKacirmaUpdateEdilebilir() const
{
    std::lock_guard lock(mutex_);
    return tartiKacirmaUpdateEdilebilir_;
}

std::size_t TartiKacirmaDenetimi::saklanacakSayisi() const
{
    std::lock_guard lock(mutex_);
    return saklanacaklar_.size();
}

int TartiKacirmaDenetimi::yazilanBatchSayisi() const
{
    std::lock_guard lock(mutex_);
    return yazilanBatch_;
}

int TartiKacirmaDenetimi::basarisizBatchSayisi() const
{
    std::lock_guard lock(mutex_);
    return basarisizBatch_;
}

}  // namespace zozere
