// The posting setter of the weighing panels: any thread may call it; from a
// thread other than the GUI thread one posted call at a time applies the
// newest value given, so no update is lost and none piles up.
#pragma once

#include <mutex>
#include <utility>

#include "presenter/gui.h"

namespace zozere {

template <class T>
class SonDeger {
public:
    template <class Poster, class Uygula>
    void ayarla(const Poster& poster, T deger, Uygula uygula)
    {
        if (gui::isGuiThread()) {
            // On the GUI thread at once; a pending call applies this value again.
            {
                std::lock_guard lock(mutex_);
                deger_ = deger;
            }
            uygula(deger);
            return;
        }
        {
            std::lock_guard lock(mutex_);
            deger_ = std::move(deger);
            if (bekliyor_)
                return;
            bekliyor_ = true;
        }
        poster([this, uygula] {
            T v;
            {
                std::lock_guard lock(mutex_);
                bekliyor_ = false;
                v = deger_;
            }
            uygula(v);
        });
    }

private:
    std::mutex mutex_;
    T deger_{};
    bool bekliyor_ = false;
};

}  // namespace zozere
