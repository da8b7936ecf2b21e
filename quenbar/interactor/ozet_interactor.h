// Events of the summary dialog.
#pragma once

namespace zozere {

class OzetPresenter;
class OzetView;

class OzetInteractor {
public:
    void install(OzetPresenter& presenter, OzetView& view);
};

}  // namespace zozere
