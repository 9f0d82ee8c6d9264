#pragma once
#include "platform/appkit/interface/OutletTable.h"
#include "platform/appkit/events/Responder.h"

// The owner of an interface file: the loader sets its outlets by the names of the file's objects and
// points the controls' actions at the actions it answers.
class InterfaceOwner : public Responder, public OutletTable {
    QUILLO_CLASS(InterfaceOwner)
};
