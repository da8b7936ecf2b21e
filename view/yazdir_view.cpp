/*
 * Shows the please-wait dialog over the given parent, with the printing frames fetched once at
 * construction.
 */
#include "view/yazdir_view.h"

#include "view/windowview.h"

namespace zozere {

YazdirView::YazdirView(wxWindow* parent) : parent_(parent), waitingImages_(view::printingFrames()) {}

void YazdirView::showWait(const std::string& mesaj, std::function<void()> cancelFunc)
{
    waits_.goster(parent_, mesaj, waitingImages_, std::move(cancelFunc));
}

void YazdirView::hideWait()
{
    // Hiding is posted through the guard's poster, not done at once.
    poster_([this] { waits_.gizle(); });
}

}  // namespace zozere
