// The print spooler: one raw document to the default printer. On Windows the
// winspool calls; elsewhere CUPS (the default destination, a raw job).
// Tests install a factory of their own.
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zozere::platform {

class SpoolerError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One spooler session, used for one document. Every call throws SpoolerError.
class Spooler {
public:
    virtual ~Spooler() = default;
    virtual std::string getDefaultPrinter() = 0;
    virtual void openPrinter(const std::string& name) = 0;
    // Level 1: document name, no output file, data type ("RAW").
    virtual void startDocPrinter(const std::string& docName, const std::string& dataType) = 0;
    virtual void writePrinter(std::string_view bytes) = 0;
    virtual void endDocPrinter() = 0;
    virtual void closePrinter() = 0;
};

using SpoolerFactory = std::function<std::unique_ptr<Spooler>()>;

// A new session with the installed factory (CUPS unless replaced).
std::unique_ptr<Spooler> openSpooler();
// Replaces the factory; an empty one restores CUPS. Returns the previous one.
SpoolerFactory setSpoolerFactory(SpoolerFactory factory);

}  // namespace zozere::platform
