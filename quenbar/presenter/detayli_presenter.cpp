/*
 * Drives the detail dialog of a report: it fills header, totals and columns, answers the grid's
 * cell requests from a lazily read list of paired weighings, and prints, reprints tickets and
 * copies the rows as CSV. A row that cannot be read at once during painting is queued through
 * guard_'s poster and read on a worker behind a please-wait dialog by listeyiArkadaOku.
 * yukleniyor_ is set while a worker owns the list, okumaSirada_ while a background read is queued,
 * and yuklemeIptal_ after a cancelled read until the grid moves. Once error_ is set, every later
 * cell is blank.
 */
#include "quenbar/presenter/detayli_presenter.h"

#include <exception>

#include "model/database.h"
#include "model/printer.h"
#include "model/secenekler.h"
#include "model/util.h"
#include "model/zozereexception.h"
#include "quenbar/presenter/rapor_baslik.h"
#include "quenbar/presenter/rapor_yazdir.h"
#include "quenbar/presenter/uzun_is.h"

namespace zozere {

namespace {

// Operator, date, record number and weight of one single weighing.
std::string tekTartiMetni(const std::optional<TekTarti>& t, std::size_t alan)
{
    // No weighing gives empty text in all four of its columns.
    if (!t)
        return {};
    // alan picks the column: 0 operator, 1 date, 2 record number, 3 or any larger value the
    // weight.
    switch (alan) {
    case 0:
        return t->kOperator() ? t->kOperator()->str() : std::string();
    case 1:
        return t->tarihSaat() ? util::tarihSaatStr(*t->tarihSaat()) : std::string();
    case 2:
        // A manual entry shows the translated "Manual"; a record number of 0 shows empty.
        if (t->elleGirilmis())
            return _("Manual");
        if (t->kayitNo() && *t->kayitNo() != 0)
            return std::to_string(*t->kayitNo());
        return {};
    default:
        return t->agirlik() ? t->agirlik()->str() : std::string();
    }
}

// Text of the code c holds for field alan, or empty when c has no codes or none matches.
std::string kodMetni(const CiftTarti& c, const KodAlan& alan)
{
    if (!c.kodlar())
        return {};
    for (const Kod& k : *c.kodlar()) {
        if (!k.kodAlan())
            continue;
        // When both fields carry a number they match by number alone; otherwise the whole KodAlan
        // values are compared.
        const bool ayni = alan.no() && k.kodAlan()->no() ? *alan.no() == *k.kodAlan()->no() : *k.kodAlan() == alan;
        if (ayni)
            return k.str();
    }
    return {};
}

}  // namespace

DetayliPresenter::DetayliPresenter(Presenter* parent, const Rapor& rapor, std::vector<KodAlan> kodAlanlar)
    : Presenter(parent), rapor_(rapor), kodAlanlar_(std::move(kodAlanlar))
{
    view_ = DetayliViewFactory::make(*this, parentWindow());
    error_ = false;
    view_->setKodAlanSay(static_cast<int>(kodAlanlar_.size()));
    quenbar::baslikGoster(*view_, rapor);
    // One selector entry per result, in result order; a result without parameters gets an empty
    // entry so positions still match result indices, and the name comes from the last result that
    // has parameters.
    if (rapor.coklu()) {
        std::string ad;
        std::vector<std::string> degerler;
        for (const RaporSonuc& s : rapor.raporSonuclari()) {
            if (s.parametreler() && !s.parametreler()->empty()) {
                ad = s.parametreler()->front().first;
                degerler.push_back(s.parametreler()->front().second);
            } else {
                degerler.emplace_back();
            }
        }
        view_->cokluParametreEkle(ad, degerler);
    } else if (rapor.bekleyen()) {
        view_->setBekleyen(true);
    }
    quenbar::toplamlarGoster(*view_, rapor);
    view_->setKolonlar(kolonlar(kodAlanlar_, rapor.bekleyen()));
    // Once a read has failed, also during this very call, the grid gets nullopt instead of text.
    view_->setHucreGetirFunc([this](int i, int j) -> std::optional<std::string> {
        std::string s = hucreGetir(i, j);
        if (error_)
            return std::nullopt;
        return s;
    });
    // The first result is shown, or -1 when there are none, which leaves the grid without a
    // result.
    if (rapor.coklu()) {
        cokluParametreDegisti(0, rapor.raporSonuclari().empty() ? -1 : 0);
    } else {
        raporSonuc_ = rapor.raporSonuc();
        sonucGoster();
    }
    view_->start();
}

DetayliPresenter::~DetayliPresenter() = default;

// Memory, ticket and plate numbers, one column per code field, net weight unless waiting, then
// operator, date, record number and weight of the first weighing and, unless waiting, the second.
// Example: two code fields, not waiting, give 3 + 2 + 1 + 8 = 14 columns; waiting gives 3 + 2 + 4
// = 9.
std::vector<std::string> DetayliPresenter::kolonlar(const std::vector<KodAlan>& kodAlanlar, bool bekleyen)
{
    std::vector<std::string> out{_("Memory Number"), _("Ticket Number"), _("License Plate")};
    for (const KodAlan& k : kodAlanlar)
        out.push_back(k.str());
    if (!bekleyen)
        out.push_back(_("Net Weight"));
    const char* alanlar[] = {N_("Operator"), N_("Date"), N_("Record Number"), N_("Weight")};
    for (int n = 1; n <= (bekleyen ? 1 : 2); ++n)
        for (const char* a : alanlar)
            out.push_back(format(_("%d. %s"), n, tr(a)));
    return out;
}

// j is mapped through the same offsets kolonlar lays out, so both must change together.
std::string DetayliPresenter::hucreMetni(const CiftTarti& c, std::size_t j, const std::vector<KodAlan>& kodAlanlar,
                                         bool bekleyen)
{
    const std::size_t n = kodAlanlar.size();
    if (j == 0)
        return c.id() ? std::to_string(*c.id()) : std::string();
    if (j == 1)
        return c.fisNo() ? std::to_string(*c.fisNo()) : std::string();
    if (j == 2)
        return c.plaka() ? c.plaka()->str() : std::string();
    if (j < n + 3)
        return kodMetni(c, kodAlanlar[j - 3]);
    // k counts from the first column after the code fields. Example, n = 2 and not waiting: j 5 is
    // net weight, j 6 gives k 0, the first operator, and j 13 gives k 7, the second weighing's
    // weight.
    std::size_t k = j - (n + 3);
    if (!bekleyen) {
        if (k == 0) {
            std::optional<Agirlik> net = c.net();
            return net ? net->str() : std::string();
        }
        --k;
    }
    if (k < 4)
        return tekTartiMetni(c.tekTarti1(), k);
    if (!bekleyen && k < 8)
        return tekTartiMetni(c.tekTarti2(), k - 4);
    // Columns past the end give empty text.
    return {};
}

std::string DetayliPresenter::hucreGetir(int i, int j)
{
    // An earlier failure, no result, no list or a negative index gives an empty cell.
    if (error_ || !raporSonuc_ || !raporSonuc_->ciftTartilar() || i < 0 || j < 0)
        return {};
    // Another reader has the list, or a read of it waits to start.
    if (yukleniyor_ || okumaSirada_)
        return {};
    try {
        const std::shared_ptr<LazyCiftTartiList>& liste = raporSonuc_->ciftTartilar();
        const auto satir = static_cast<std::size_t>(i);
        std::optional<CiftTarti> c;
        if (yuklemeIptal_) {
            // Until the user moves: the rows already read, no new wait.
            c = liste->okunmus(satir);
        } else {
            {
                // Painting never waits for a lock another program holds: the
                // row is then read on a worker.
                BeklemeKapsami beklemeden(BeklemeKapsami::Beklemeden{});
                try {
                    c = liste->at(satir);
                } catch (const std::exception&) {
                    // The exception is dropped only when the no-wait scope reports it was cut
                    // short; c then stays empty.
                    if (!beklemeden.kesildi())
                        throw;
                }
            }
            // The cell stays blank now and one background read is queued for the row.
            if (!c)
                arkadaYukle(satir);
        }
        if (!c)
            return {};
        return hucreMetni(*c, static_cast<std::size_t>(j), kodAlanlar_, rapor_.bekleyen());
    } catch (const std::exception& e) {
        // The error is shown later; from now on every cell is blank.
        hataGoster(e);
        return {};
    }
}

void DetayliPresenter::arkadaYukle(std::size_t i)
{
    // While the read is queued, cell requests return blank, so painting queues at most one read.
    okumaSirada_ = true;
    // Not from inside painting: the dialog opens once that is over.
    guard_.poster()([this, i, liste = raporSonuc_->ciftTartilar()] {
        okumaSirada_ = false;
        // Dropped when the dialog has closed or another value has been chosen since it was queued.
        if (!view_ || !raporSonuc_ || raporSonuc_->ciftTartilar() != liste)
            return;
        // Run inside another read's wait: the cells are asked for again when it ends.
        if (yukleniyor_)
            return;
        try {
            listeyiArkadaOku(_("Please wait..."), [&](std::stop_token) { liste->at(i); });
        } catch (const std::exception& e) {
            hataGoster(e);
        }
    });
}

// Runs is on a worker behind the please-wait dialog through uzunIs, then okuyunca only when uzunIs
// reports the read finished, and returns that result. An exception from either is held until the
// flags and the grid are restored, then rethrown.
bool DetayliPresenter::listeyiArkadaOku(const std::string& mesaj, const std::function<void(std::stop_token)>& is,
                                        const std::function<void()>& okuyunca)
{
    // The list is read by one thread at a time: the grid stays blank meanwhile.
    yukleniyor_ = true;
    view_->setGosterme(true);
    bool okundu = false;
    std::exception_ptr hata;
    try {
        okundu = quenbar::uzunIs(*view_, mesaj, is);
    } catch (...) {
        hata = std::current_exception();
    }
    if (okundu && !hata && view_ && okuyunca) {
        try {
            okuyunca();
        } catch (...) {
            hata = std::current_exception();
        }
    }
    yukleniyor_ = false;
    // Set before the repaint, so that it starts no new wait of its own.
    if (!okundu)
        yuklemeIptal_ = true;
    if (view_)
        view_->setGosterme(false);
    if (hata)
        std::rethrow_exception(hata);
    return okundu;
}

// Clears the cancel flag and repaints, so cells may start reads again.
void DetayliPresenter::tabloHareketi()
{
    if (!yuklemeIptal_ || !view_)
        return;
    yuklemeIptal_ = false;
    view_->tabloyuYenile();
}

void DetayliPresenter::hataGoster(const std::exception& e)
{
    // Set first, so the failing cell and all later ones are blank.
    error_ = true;
    util::logException(e, "hucreGetir");
    // Never a dialog from inside painting (or from the copy's worker): the box
    // opens on the GUI thread once that is over.
    const std::string mesaj = e.what();
    // The message is copied into the posted call; a dialog closed by then gets no box.
    guard_.poster()([this, mesaj] {
        if (view_)
            view_->showError(mesaj);
    });
}

// CSV of the headings and every row; nullopt when stopped before the end, and headings only when
// there is no list.
std::optional<quenbar::CsvMetni> DetayliPresenter::csvMetni(const std::shared_ptr<LazyCiftTartiList>& liste,
                                                            const std::stop_token& dur)
{
    quenbar::CsvMetni out;
    const std::vector<std::string> basliklar = kolonlar(kodAlanlar_, rapor_.bekleyen());
    quenbar::csvBasliklar(out, basliklar);
    if (!liste)
        return out;
    auto satir = [&](const CiftTarti* c) {
        out.ekle("\r\n");
        for (std::size_t j = 0; j < basliklar.size(); ++j) {
            if (j)
                out.ekle(",");
            // A cell that could not be read is copied as empty text.
            out.alan(c && !error_ ? hucreMetni(*c, j, kodAlanlar_, rapor_.bekleyen()) : std::string());
        }
        // Returning false stops the walk once a stop is requested.
        return !dur.stop_requested();
    };
    // A cache is walked in order by sirayla; a row handed over as null is reported once as a
    // database failure and copied empty.
    if (auto* cache = dynamic_cast<CiftTartiCache*>(liste.get())) {
        const bool bitti = cache->sirayla([&](std::size_t, const CiftTarti* c) {
            if (!c && !error_ && !dur.stop_requested())
                hataGoster(DatabaseException());
            return satir(c);
        });
        return bitti ? std::optional(std::move(out)) : std::nullopt;
    }
    const std::size_t n = liste->size();
    for (std::size_t i = 0; i < n; ++i) {
        std::optional<CiftTarti> c;
        if (!error_) {
            try {
                c = liste->at(i);
            } catch (const BusyDatabaseException&) {
                throw;
            } catch (const std::exception& e) {
                if (!dur.stop_requested())
                    hataGoster(e);
            }
        }
        if (!satir(c ? &*c : nullptr))
            return std::nullopt;
    }
    return out;
}

// j indexes raporSonuclari; out of range, such as -1, clears the count, net and grid.
void DetayliPresenter::cokluParametreDegisti(int, int j)
{
    const auto& sonuclar = rapor_.raporSonuclari();
    baglantiBirak();
    if (j >= 0 && static_cast<std::size_t>(j) < sonuclar.size()) {
        raporSonuc_ = sonuclar[static_cast<std::size_t>(j)];
        view_->setCokluSay(std::to_string(raporSonuc_->say()));
        view_->setCokluNet(quenbar::netMetni(raporSonuc_->net()));
    } else {
        raporSonuc_.reset();
        view_->setCokluSay({});
        view_->setCokluNet({});
    }
    sonucGoster();
}

void DetayliPresenter::baglantiBirak()
{
    // The list left behind reopens its connection if it is ever read again;
    // one that a worker still reads keeps it.
    if (!raporSonuc_ || !rapor_.coklu() || yukleniyor_)
        return;
    if (auto* cache = dynamic_cast<CiftTartiCache*>(raporSonuc_->ciftTartilar().get()))
        cache->baglantiyiBirak();
}

void DetayliPresenter::sonucGoster()
{
    // A new result allows reading again; a result without a list shows zero rows, no result shows
    // none.
    yuklemeIptal_ = false;
    if (raporSonuc_ && raporSonuc_->ciftTartilar())
        view_->setRaporSonuc(raporSonuc_->ciftTartilar()->size());
    else if (raporSonuc_)
        view_->setRaporSonuc(std::size_t{0});
    else
        view_->setRaporSonuc(std::nullopt);
}

void DetayliPresenter::yazdir()
{
    // Printing is refused while a worker reads the list.
    if (!view_ || !raporSonuc_ || yukleniyor_)
        return;
    bool bos = false;
    try {
        std::shared_ptr<YaziciSecenekleri> secenekler = YaziciSecenekleri::getInstance();
        std::shared_ptr<Printer> printer = secenekler ? secenekler->raporYazicisi() : nullptr;
        if (!printer)
            throw PrinterException();
        printer->isReady();
        // Answering Cancel to the paper question prints nothing.
        if (!view_->showOkCancel(_("Please click OK after you put wide paper on your printer.")))
            return;
        // The print's worker reads the list: painting leaves it alone meanwhile.
        yukleniyor_ = true;
        view_->setGosterme(true);
        // bos records that the grid was hidden, so it is shown again, also after a failure.
        bos = true;
        std::unique_ptr<PrintJob> job = printer->detayliRapor(rapor_, kodAlanlar_, raporSonuc_);
        quenbar::isiYazdir(this, job.get(), _(YazdirPresenter::RAPOR_MESAJ), YazdirPresenter::Kind::Detail);
    } catch (const std::exception& e) {
        reportError(*view_, e);
    }
    yukleniyor_ = false;
    if (bos && view_)
        view_->setGosterme(false);
}

// Reprints one ticket for each selected row, in selection order; nothing prints if the read is
// cancelled or the dialog closes meanwhile.
void DetayliPresenter::tekrarFisYazdir()
{
    if (!view_ || yukleniyor_)
        return;
    try {
        const std::vector<int> secili = view_->seciliTartilar();
        if (secili.empty())
            return;
        std::shared_ptr<YaziciSecenekleri> secenekler = YaziciSecenekleri::getInstance();
        std::shared_ptr<Printer> printer = secenekler ? secenekler->fisYazicisi() : nullptr;
        if (!printer)
            throw PrinterException();
        printer->isReady();
        // With no list there is nothing to reprint; the printer was checked first.
        if (!raporSonuc_ || !raporSonuc_->ciftTartilar())
            return;
        // The chosen rows are read on a worker: a lock another program holds
        // is waited for behind the please-wait dialog.
        const std::shared_ptr<LazyCiftTartiList> liste = raporSonuc_->ciftTartilar();
        std::vector<CiftTarti> tartilar;
        const bool okundu = listeyiArkadaOku(_("Please wait..."), [&](std::stop_token dur) {
            for (int i : secili) {
                if (dur.stop_requested())
                    return;
                tartilar.push_back(liste->at(static_cast<std::size_t>(i)));
            }
        });
        if (!okundu || !view_)
            return;
        for (const CiftTarti& c : tartilar) {
            // Each ticket is a separate job with its own wait dialog.
            std::unique_ptr<PrintJob> job = printer->fis(c, true);
            quenbar::isiYazdir(this, job.get(), _(YazdirPresenter::FIS_MESAJ), YazdirPresenter::Kind::Ticket);
        }
    } catch (const std::exception& e) {
        reportError(*view_, e);
    }
}

void DetayliPresenter::close()
{
    if (view_) {
        IDetayliView* v = view_;
        // Cleared before stop, so any call made during or after stop sees a closed dialog; stop,
        // not delete, ends the view.
        view_ = nullptr;
        v->stop();
    }
}

void DetayliPresenter::kopyala()
{
    if (!view_ || yukleniyor_)
        return;
    std::optional<quenbar::CsvMetni> metin;
    // Taken here: another value may be chosen while the worker reads.
    const std::shared_ptr<LazyCiftTartiList> liste = raporSonuc_ ? raporSonuc_->ciftTartilar() : nullptr;
    try {
        // A copy that ends without every row (Cancel, a file another program
        // holds) puts nothing on the clipboard.
        listeyiArkadaOku(
            _("Copying. Please wait..."), [&](std::stop_token dur) { metin = csvMetni(liste, dur); },
            [&] {
                if (metin)
                    view_->panoyaKoy(std::move(*metin));
            });
    } catch (const std::exception& e) {
        if (view_)
            reportError(*view_, e);
    }
}

// Null once the dialog is closed.
wxWindow* DetayliPresenter::window() const { return view_ ? view_->window() : nullptr; }

}  // namespace zozere
