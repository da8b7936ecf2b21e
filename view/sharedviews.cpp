/*
 * Gives each view factory a lambda that builds the concrete view with new and returns it through
 * its interface, then sets up the GUI thread's wait.
 */
#include "view/sharedviews.h"

#include "view/hakkinda_view.h"
#include "view/yazdir_view.h"

namespace zozere::view {

void installSharedViews()
{
    HakkindaViewFactory::install([](HakkindaPresenter& presenter, wxWindow* parent,
                                    const HakkindaBilgi& bilgi) -> IHakkindaView* {
        return new HakkindaView(presenter, parent, bilgi);
    });
    YazdirViewFactory::install([](wxWindow* parent) -> IYazdirView* { return new YazdirView(parent); });
    installArkaPlan();
}

}  // namespace zozere::view
