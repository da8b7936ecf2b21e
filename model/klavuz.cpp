/*
 * Finds the user or setup manual in the doc folder under its translated file name and opens it
 * through the platform shell. Failures are reported through an optional callback.
 */
#include "klavuz.h"

#include <system_error>

#include "log.h"
#include "shellopen.h"
#include "util.h"

namespace zozere {

namespace fs = std::filesystem;

fs::path klavuzYolu(Klavuz klavuz)
{
    const char* ad = klavuz == Klavuz::Kurulum ? KURULUM_KLAVUZU : KULLANICI_KLAVUZU;
    return util::getDocDir() / fs::path(_(ad));
}

void klavuzGoster(Klavuz klavuz, const HataGosterici& hataGoster)
{
    auto goster = [&](const std::string& mesaj) {
        if (hataGoster)
            hataGoster(mesaj);
    };
    fs::path yol = klavuzYolu(klavuz);
    std::error_code ec;
    // The error_code overload does not throw, so a filesystem error counts as the file not being
    // found.
    if (!fs::is_regular_file(yol, ec)) {
        goster(klavuz == Klavuz::Kurulum ? _("Setup manual not found.") : _("User manual not found."));
        return;
    }
    platform::ShellOpenResult sonuc;
    try {
        // A shellOpen that throws is turned into a Failed result, so both ways of failing are
        // logged and reported the same way.
        sonuc = platform::shellOpen(yol);
    } catch (const std::exception& e) {
        sonuc = {platform::ShellOpenResult::Durum::Failed, e.what()};
    }
    // Any result other than Failed counts as done.
    if (sonuc.durum != platform::ShellOpenResult::Durum::Failed)
        return;
    logError(format("Kılavuz hatası : %r", sonuc.error));
    goster(_("An error occurred while showing manual."));
}

}  // namespace zozere
