#pragma once
#include "graphics/DefaultsVD.h"

// The product's preferences object. Making the first one registers every setting of the program (the
// framework's and the product's) with the standard user defaults, once per process.
class DefaultsQL : public DefaultsVD {
    QUILLO_CLASS(DefaultsQL)
public:
    DefaultsQL();

    // The framework's settings, then the product's 54, in registration order.
    static void loadDictionary(UserDefaults::Dictionary& dictionary);
    // Registers the settings once per process; the constructor calls it.
    static void initialize();
    // Registers the settings in the given store and sets the colours' ignores-alpha switch from
    // AllowAlpha. Tests call it for a fresh store.
    static void registerDefaults(UserDefaults& defaults);
};
