// Helpers for interactors: handlers that never let an exception out.
#pragma once

#include <functional>
#include <utility>

#include "view/wxcompat.h"

namespace zozere::interactor {

// Runs `body`; an exception is logged and its text shown in an error dialog
// over `parent`.
void guarded(wxWindow* parent, const std::function<void()>& body) noexcept;

// Binds `handler` on `source` so that any exception it throws is reported as by
// guarded() over `parent`.
template <class Event, class Handler>
void bindGuarded(wxEvtHandler& source, const wxEventTypeTag<Event>& type, wxWindow* parent, Handler handler,
                 int id = wxID_ANY)
{
    source.Bind(
        type, [parent, handler = std::move(handler)](Event& e) { guarded(parent, [&] { handler(e); }); }, id);
}

}  // namespace zozere::interactor
