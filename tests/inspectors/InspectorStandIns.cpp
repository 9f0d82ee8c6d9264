#include "InspectorStandIns.h"

QUILLO_DEFINE_CLASS(StandInInspector, InspectorGV)

// The stand-ins of the inspectors the controller makes at start-up or on first use whose classes the
// program does not have yet.
#define STAND_IN(Name)                              \
    class Name : public StandInInspector {          \
        QUILLO_CLASS(Name)                          \
    };                                              \
    QUILLO_DEFINE_CLASS(Name, StandInInspector)

STAND_IN(ViewInspector)
