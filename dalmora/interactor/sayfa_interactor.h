// Events of the Printer to Information Import/Export pages of the main window.
#pragma once

namespace zozere {

class DalmoraPresenter;
class DalmoraView;

// Binds every button and list activation of pages 8 to 13 to its command.
void sayfalariBagla(DalmoraPresenter& presenter, DalmoraView& view);

}  // namespace zozere
