/*
 * Keeps one pointer to the services in use and answers with a do-nothing object while it is null.
 * The pointer is not owned, so services that are to be destroyed must first be replaced or reset
 * to null.
 */
#include "canvas/CanvasServices.h"

namespace {

class NeutralCanvasServices : public CanvasServices {
public:
    const Class* currentGraphic() const override { return nullptr; }
    void setCurrentGraphic(const Class*) override {}
    void startEditMode(int) override {}
    void endEditMode() override {}
    float printScalingFactor() const override { return 1; }
};

NeutralCanvasServices neutralServices;
CanvasServices* sharedServices = nullptr;

}

CanvasServices& CanvasServices::shared()
{
    return sharedServices ? *sharedServices : neutralServices;
}

void CanvasServices::setShared(CanvasServices* services)
{
    sharedServices = services;
}
