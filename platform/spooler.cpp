/*
 * Hands one raw document to a CUPS destination, or returns sessions made by an installed factory.
 * A session is driven in order: openPrinter connects, startDocPrinter creates a job and opens its
 * document, writePrinter streams bytes, endDocPrinter finishes the document, and closePrinter
 * drops the connection. http_ and started_ carry that order between calls. The factory is a
 * function-local static guarded by its own mutex, copied under the lock and called outside it.
 */
#include "spooler.h"

#include <cups/cups.h>

#include <mutex>

namespace zozere::platform {
namespace {

// CUPS: the default destination, one raw job.
class CupsSpooler : public Spooler {
public:
    ~CupsSpooler() override
    {
        if (http_)
            httpClose(http_);
    }

    std::string getDefaultPrinter() override
    {
        // Only the default destination is fetched, and it is freed once its name has been copied.
        cups_dest_t* d = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
        if (!d)
            throw SpoolerError(std::string("no default printer: ") + cupsLastErrorString());
        std::string name = d->name;
        cupsFreeDests(1, d);
        return name;
    }

    void openPrinter(const std::string& name) override
    {
        // Connects to the configured CUPS server with a 30000 ms timeout; the printer name is
        // stored only after the connection succeeds.
        http_ = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 30000, nullptr);
        if (!http_)
            throw SpoolerError(std::string("cannot connect to the spooler: ") + cupsLastErrorString());
        name_ = name;
    }

    void startDocPrinter(const std::string& docName, const std::string& dataType) override
    {
        if (!http_)
            throw SpoolerError("printer not open");
        // Only the exact text "RAW" selects the raw format; any other data type lets CUPS detect
        // the format.
        const char* format = dataType == "RAW" ? CUPS_FORMAT_RAW : CUPS_FORMAT_AUTO;
        jobId_ = cupsCreateJob(http_, name_.c_str(), docName.c_str(), 0, nullptr);
        if (jobId_ <= 0)
            throw SpoolerError(std::string("cannot create job: ") + cupsLastErrorString());
        // The final argument 1 marks this as the last document, so each job carries exactly one
        // document.
        if (cupsStartDocument(http_, name_.c_str(), jobId_, docName.c_str(), format, 1) != HTTP_STATUS_CONTINUE)
            throw SpoolerError(std::string("cannot start document: ") + cupsLastErrorString());
        started_ = true;
    }

    void writePrinter(std::string_view bytes) override
    {
        if (!started_)
            throw SpoolerError("no document");
        if (cupsWriteRequestData(http_, bytes.data(), bytes.size()) != HTTP_STATUS_CONTINUE)
            throw SpoolerError(std::string("write failed: ") + cupsLastErrorString());
    }

    void endDocPrinter() override
    {
        if (!started_)
            throw SpoolerError("no document");
        // Cleared before the finish is checked, so after a failed finish both writePrinter and
        // endDocPrinter throw "no document".
        started_ = false;
        if (cupsFinishDocument(http_, name_.c_str()) != IPP_STATUS_OK)
            throw SpoolerError(std::string("document failed: ") + cupsLastErrorString());
    }

    void closePrinter() override
    {
        if (http_)
            httpClose(http_);
        http_ = nullptr;
    }

private:
    http_t* http_ = nullptr;
    std::string name_;
    int jobId_ = 0;
    bool started_ = false;
};

std::mutex& factoryMutex()
{
    static std::mutex m;
    return m;
}

SpoolerFactory& factory()
{
    static SpoolerFactory f;
    return f;
}

}  // namespace

std::unique_ptr<Spooler> openSpooler()
{
    SpoolerFactory f;
    {
        std::lock_guard l(factoryMutex());
        f = factory();
    }
    if (f)
        return f();
    return std::make_unique<CupsSpooler>();
}

SpoolerFactory setSpoolerFactory(SpoolerFactory f)
{
    std::lock_guard l(factoryMutex());
    // The previous factory is moved out and returned, so a test can reinstall it later.
    SpoolerFactory old = std::move(factory());
    factory() = std::move(f);
    return old;
}

}  // namespace zozere::platform
