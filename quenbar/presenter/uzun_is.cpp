#include "quenbar/presenter/uzun_is.h"

namespace zozere::quenbar {

bool uzunIs(IView& view, const std::string& mesaj, const std::function<void(std::stop_token)>& is)
{
    gui::ArkaIs arka(view, mesaj, is);
    // The GUI thread waits here for the first moments, then behind the dialog.
    if (!arka.bitti(beklemeSuresi()))
        arka.goster();
    // A cancelled work ends silently, however it ended.
    if (arka.bekle())
        return false;
    arka.sonucuVer();
    return true;
}

}  // namespace zozere::quenbar
