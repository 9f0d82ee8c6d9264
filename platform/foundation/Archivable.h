#pragma once
#include "platform/foundation/Class.h"

// Marks a class (declared with QUILLO_CLASS and defined with one of the QUILLO_DEFINE_ macros) as one
// that an Unarchiver may make from outside data, and sets its archive version. Put it in the .cpp
// after the class definition.
#define QUILLO_ARCHIVABLE(Name, Version)                                 \
    static const bool quilloArchivable_##Name = [] {                     \
        Name::staticClass().setVersion(Version);                         \
        Name::staticClass().setArchivable(true);                         \
        return true;                                                     \
    }();
