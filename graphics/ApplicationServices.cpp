#include "graphics/ApplicationServices.h"
#include "platform/foundation/Object.h"

namespace {

class NeutralApplicationServices : public ApplicationServices {
public:
    float zoom() const override { return 1; }
    int currentLayer() const override { return 0; }
    QString libraryDirectory(bool) const override { return {}; }
    bool lockDrawsMinimum() const override { return false; }
    int screenDepth() const override { return 24; }
    Ref<Object> crossCursor() const override { return {}; }
    void graphicNotValid() override {}
    InspectorServices* inspector() const override { return nullptr; }
};

NeutralApplicationServices neutralServices;
ApplicationServices* sharedServices = nullptr;

}

ApplicationServices& ApplicationServices::shared()
{
    return sharedServices ? *sharedServices : neutralServices;
}

void ApplicationServices::setShared(ApplicationServices* services)
{
    sharedServices = services;
}
