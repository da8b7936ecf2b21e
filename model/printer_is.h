// The print job of the ESC/P printers: a source of text chunks written through
// the printer's output hooks.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "printer.h"

namespace zozere {

class EscpIs : public PrintJob {
public:
    // The next chunk; nothing once the text is done. The first call runs after
    // the start hook, so it also does the preparation.
    using Kaynak = std::function<std::optional<std::string>()>;

    EscpIs(EpsonBasePrinter& printer, Kaynak kaynak) : printer_(printer), kaynak_(std::move(kaynak)) {}
    ~EscpIs() override { close(); }

    bool step() override;
    void close() noexcept override;
    void cancel() noexcept override { iptal_ = true; }

private:
    enum class Durum { Baslamadi, Calisiyor, Bitti };
    void sonlandir() noexcept;

    EpsonBasePrinter& printer_;
    Kaynak kaynak_;
    std::unique_ptr<Yazim> yazim_;
    Durum durum_ = Durum::Baslamadi;
    std::atomic<bool> iptal_{false};
    std::recursive_mutex mutex_;
};

}  // namespace zozere
