// Device options kept in the options file: the configured indicators with their
// search settings (section "indikator" and one "indikator_<n>" each) and the
// ticket and report printers (section "yazici"). Each class has one installed,
// process-wide object; indicator threads read it while the GUI thread replaces it.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace zozere {

class Indikator;
class Printer;
class ZozereConfig;

// A value of the options file outside its list, or a missing section or key.
// The text is for the debug log only.
class SecenekHatasi : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Secenekler {
public:
    virtual ~Secenekler() = default;
    // False for options of the other kind.
    virtual bool esittir(const Secenekler& other) const = 0;
};

class IndikatorSecenekleri : public Secenekler {
public:
    static constexpr const char* SECTION = "indikator";
    static std::string indikatorSection(int no);  // "indikator_1", ...

    IndikatorSecenekleri() = default;
    IndikatorSecenekleri(std::vector<std::shared_ptr<Indikator>> indikatorler, bool surekliAra = true,
                         std::vector<std::string> aranmayacakAdresler = {});
    IndikatorSecenekleri(const IndikatorSecenekleri&) = delete;
    IndikatorSecenekleri& operator=(const IndikatorSecenekleri&) = delete;

    // The installed object; a default one is installed when there is none.
    static std::shared_ptr<IndikatorSecenekleri> getInstance();
    static void setInstance(std::shared_ptr<IndikatorSecenekleri> s);

    // SecenekHatasi (or IniError) at the first missing key or bad value.
    static std::shared_ptr<IndikatorSecenekleri> cfgDenGetir(const ZozereConfig& cfg);
    // Refuses (ZozereException) an empty list or a nickname the reader would not
    // take back before it sets any key.
    void cfgYeKaydet(ZozereConfig& cfg) const;

    // Copies of the indicators, the same settings.
    std::shared_ptr<IndikatorSecenekleri> kopyala() const;

    bool esittir(const Secenekler& other) const override;
    friend bool operator==(const IndikatorSecenekleri& a, const IndikatorSecenekleri& b);

    // In options-file order; touched on the GUI thread only.
    std::vector<std::shared_ptr<Indikator>> indikatorler;

    bool surekliAra() const;
    void setSurekliAra(bool s);
    std::vector<std::string> aranmayacakAdresler() const;
    void setAranmayacakAdresler(std::vector<std::string> a);

private:
    mutable std::mutex mutex_;
    bool surekliAra_ = true;
    std::vector<std::string> aranmayacakAdresler_;
};

// Port of the direct-port printer: ParallelComm::PORT_LPT1 or PORT_LPT2, or a
// serial port name of SerialComm::PORTS.
using EpsonPort = std::variant<int, std::string>;

class YaziciSecenekleri : public Secenekler {
public:
    static constexpr const char* SECTION = "yazici";

    // One EpsonUyumluPrinter in both roles, LPT1, the default paper length.
    YaziciSecenekleri();
    YaziciSecenekleri(const YaziciSecenekleri&) = delete;
    YaziciSecenekleri& operator=(const YaziciSecenekleri&) = delete;

    static std::shared_ptr<YaziciSecenekleri> getInstance();
    static void setInstance(std::shared_ptr<YaziciSecenekleri> s);

    static std::shared_ptr<YaziciSecenekleri> cfgDenGetir(const ZozereConfig& cfg);
    void cfgYeKaydet(ZozereConfig& cfg) const;

    // New printers of the same kinds, set up like these.
    std::shared_ptr<YaziciSecenekleri> kopyala() const;

    bool esittir(const Secenekler& other) const override;
    friend bool operator==(const YaziciSecenekleri& a, const YaziciSecenekleri& b);

    std::shared_ptr<Printer> fisYazicisi() const;
    std::shared_ptr<Printer> raporYazicisi() const;
    EpsonPort epsonPort() const;
    std::string epsonKagitBoyu() const;

    // A printer of another kind than the role's current one takes the role,
    // unless the other role already has that kind: then that object serves
    // both. A printer of the current kind is dropped.
    void setFisYazicisi(std::shared_ptr<Printer> p);
    void setRaporYazicisi(std::shared_ptr<Printer> p);
    // Gives the direct-port printers of both roles a port object for `port`.
    // SecenekHatasi for a port outside the lists.
    void setEpsonPort(EpsonPort port);
    // SecenekHatasi for a key outside the paper lengths.
    void setEpsonKagitBoyu(std::string kagitBoyu);

    // The serial port a direct-port printer of either role uses, if any.
    std::optional<std::string> yaziciSeriPortu() const;

    // Kind words of the options file: "epson", "fexa_mini", "sistem_epson".
    static std::shared_ptr<Printer> yaziciYap(const std::string& tur);
    static std::string yaziciTuru(const Printer& p);  // SecenekHatasi for other classes
    static std::string portStr(const EpsonPort& port);  // "lpt1", "lpt2" or the name
    static EpsonPort portDanGetir(const std::string& text);

private:
    void yaziciAta(std::shared_ptr<Printer>& rol, const std::shared_ptr<Printer>& diger,
                   std::shared_ptr<Printer> p);
    void portAta();
    void kagitAta();

    mutable std::mutex mutex_;
    std::shared_ptr<Printer> fisYazicisi_;
    std::shared_ptr<Printer> raporYazicisi_;
    EpsonPort epsonPort_;
    std::string epsonKagitBoyu_;
};

}  // namespace zozere
