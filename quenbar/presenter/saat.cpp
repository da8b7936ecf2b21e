/*
 * Keeps a replaceable clock behind a mutex: simdi calls the function that was set, or
 * DateTime::now when none is set, and setSaat replaces or clears it.
 */
#include "quenbar/presenter/saat.h"

#include <mutex>

namespace zozere::quenbar {

namespace {
std::mutex saatMutex;
std::function<DateTime()>& saatFunc()
{
    static std::function<DateTime()> f;
    return f;
}
}  // namespace

DateTime simdi()
{
    std::function<DateTime()> f;
    {
        std::lock_guard lock(saatMutex);
        // The function is copied under the lock and called after the lock is released, so a
        // running clock never holds the mutex.
        f = saatFunc();
    }
    return f ? f() : DateTime::now();
}

void setSaat(std::function<DateTime()> saat)
{
    std::lock_guard lock(saatMutex);
    saatFunc() = std::move(saat);
}

}  // namespace zozere::quenbar
