// Layouts of the Printer, Indicator, Indicator Search, the three ticket-format
// and the Information Import/Export pages (ids in dalmora_wdr.h). Each begins
// with the page headline, whose picture control the view fills.
#pragma once

#include "view/wxcompat.h"

namespace zozere::dalmora_wdr {

wxSizer* YaziciFunc(wxWindow* parent, bool call_fit = true, bool set_sizer = true);
wxSizer* IndikatorFunc(wxWindow* parent, bool call_fit = true, bool set_sizer = true);
wxSizer* IndikatorAramaFunc(wxWindow* parent, bool call_fit = true, bool set_sizer = true);
wxSizer* FisFormatiFunc(wxWindow* parent, bool call_fit = true, bool set_sizer = true);
wxSizer* GirisTartiFisFormatiFunc(wxWindow* parent, bool call_fit = true, bool set_sizer = true);
wxSizer* CikisTartiFisFormatiFunc(wxWindow* parent, bool call_fit = true, bool set_sizer = true);
wxSizer* BilgiAktarmaFunc(wxWindow* parent, bool call_fit = true, bool set_sizer = true);

}  // namespace zozere::dalmora_wdr
