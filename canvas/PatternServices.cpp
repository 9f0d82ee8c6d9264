#include "canvas/PatternServices.h"

namespace {

class NoPatterns : public PatternServices {
public:
    bool patternExists(const QString&) const override { return false; }
    void definePattern(const QString&) override {}
};

NoPatterns noPatterns;
PatternServices* sharedPatternServices = nullptr;

}

PatternServices& PatternServices::shared()
{
    return sharedPatternServices ? *sharedPatternServices : noPatterns;
}

void PatternServices::setShared(PatternServices* services)
{
    sharedPatternServices = services;
}
