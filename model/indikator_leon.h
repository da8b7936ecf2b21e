// Leon LD5218 indicator: continuous output at 2400 baud, no commands.
#pragma once

#include "indikator.h"

namespace zozere {

class LeonIndikator : public Indikator {
public:
    LeonIndikator();
    ~LeonIndikator() override;

    bool ara() override;
    void sifirla() override { throw NotSupportedException(); }
    void daraAl() override { throw NotSupportedException(); }
    void daraSil() override { throw NotSupportedException(); }

protected:
    IndikatorStatus _getStatus() override;
    std::unique_ptr<Indikator> yeni() const override { return std::make_unique<LeonIndikator>(); }
};

}  // namespace zozere
