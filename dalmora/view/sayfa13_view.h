// Page 13, Information Import/Export: the six import and export commands.
#pragma once

#include "view/wxcompat.h"

namespace zozere {

class BilgiAktarmaSayfasi : public wxPanel {
public:
    explicit BilgiAktarmaSayfasi(wxWindow* parent);
};

}  // namespace zozere
