/*
 * Keeps one process-wide header behind a mutex: getInstance creates an empty one on first use,
 * setInstance replaces it, and earlier holders keep the header they were given.
 */
#include "fisbaslik.h"

#include <mutex>

namespace zozere {

namespace {
std::mutex instanceMutex;
std::shared_ptr<FisBaslik> instanceValue;
}  // namespace

std::shared_ptr<FisBaslik> FisBaslik::getInstance()
{
    std::lock_guard lock(instanceMutex);
    if (!instanceValue)
        instanceValue = std::make_shared<FisBaslik>();
    return instanceValue;
}

void FisBaslik::setInstance(std::shared_ptr<FisBaslik> b)
{
    std::lock_guard lock(instanceMutex);
    instanceValue = std::move(b);
}

FisBaslik FisBaslik::getDefaultFisBaslik()
{
    return FisBaslik({Satir(), Satir()});
}

}  // namespace zozere
