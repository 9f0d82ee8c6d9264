#include "canvas/PatternServices.h"

namespace {

class NoPatterns : public PatternServices {
public:
    bool patternExists(const QString&) const override { return false; }
    void definePattern(const QString&) override {}
};

NoPatterns noPatterns;
PatternServices* sharedServices = nullptr;

}

PatternServices& PatternServices::shared()
{
    return sharedServices ? *sharedServices : noPatterns;
}

void PatternServices::setShared(PatternServices* services)
{
    sharedServices = services;
}
