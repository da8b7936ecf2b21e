// The weighing panels' interactors: they bind the panel's buttons and plate
// combo to the presenter. A handler reaches its presenter through a weak
// reference, so an event that comes after the panel closed does nothing.
#pragma once

#include <memory>

#include "view/wxcompat.h"

namespace zozere {

class MenuPresenter;
class ManuelTartiPresenter;
class SabitDaraliTartiPresenter;
class Tarti1Presenter;
class Tarti2Presenter;
class TartiPresenter;

class MenuInteractor {
public:
    virtual ~MenuInteractor() = default;
    // Cancel (and the cancel command) to close.
    void install(MenuPresenter& presenter, wxWindow& view);
};

class TartiInteractor : public MenuInteractor {
public:
    // Adds With Ticket and Without Ticket.
    void install(TartiPresenter& presenter, wxWindow& view);
};

class IkinciTartimInteractor : public TartiInteractor {};

class Tarti1Interactor : public TartiInteractor {
public:
    // Adds the plate combo's text changes and list choices.
    void install(Tarti1Presenter& presenter, wxWindow& view);
};

class Tarti2Interactor : public MenuInteractor {
public:
    void install(Tarti2Presenter& presenter, wxWindow& view);
};

class SabitDaraliTartiInteractor : public MenuInteractor {
public:
    void install(SabitDaraliTartiPresenter& presenter, wxWindow& view);
};

class ManuelTartiInteractor : public MenuInteractor {
public:
    void install(ManuelTartiPresenter& presenter, wxWindow& view);
};

}  // namespace zozere
