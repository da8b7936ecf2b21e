// How presenters get their views without naming a window class. For each view
// interface the view layer installs a maker (programs do it in one explicit
// function called from main); presenter tests install makers that return fakes.
//
// Ownership follows the window convention: the presenter never deletes its view,
// it calls stop(); a real view destroys itself there, a fake belongs to its test.
#pragma once

#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <utility>

namespace zozere {

template <class Interface, class... Args>
class ViewFactory {
public:
    using Maker = std::function<Interface*(Args...)>;

    static void install(Maker maker)
    {
        std::lock_guard lock(mutex());
        slot() = std::move(maker);
    }
    static bool installed()
    {
        std::lock_guard lock(mutex());
        return static_cast<bool>(slot());
    }
    // Throws std::logic_error when no maker is installed.
    static Interface* make(Args... args)
    {
        Maker maker;
        {
            std::lock_guard lock(mutex());
            maker = slot();
        }
        if (!maker)
            throw std::logic_error(std::string("no view installed for ") + typeid(Interface).name());
        return maker(std::forward<Args>(args)...);
    }

private:
    static Maker& slot()
    {
        static Maker m;
        return m;
    }
    static std::mutex& mutex()
    {
        static std::mutex m;
        return m;
    }
};

}  // namespace zozere
