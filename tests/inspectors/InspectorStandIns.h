#pragma once
#include "effects/GXGraphic.h"
#include "graphics/ApplicationServices.h"
#include "inspectors/GravixController.h"
#include "inspectors/InspectorGV.h"
#include <QStringList>

// Inspectors that stand for the program's real ones under their class names, so that the controller
// chooses among real objects: a blank view in place of the interface file, and a count of what they
// were asked.
class StandInInspector : public InspectorGV {
    QUILLO_CLASS(StandInInspector)
public:
    void takeValuesFromGXG(Graphic* graphic) override
    {
        ++taken;
        lastTaken = graphic;
    }
    // Gives only once its interface is loaded, as the program's inspectors do.
    void loadValuesIntoGXG(Graphic* graphic) override
    {
        if (!isLoaded()) return;
        ++given;
        give(graphic);
    }
    virtual void give(Graphic*) {}

    int taken = 0;
    int given = 0;
    Graphic* lastTaken = nullptr;

protected:
    Ref<View> loadInterface() override { return makeRef<View>(NSMakeRect(0, 0, 120, 80)); }
};
