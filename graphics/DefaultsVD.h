#pragma once
#include "platform/foundation/Object.h"
#include "platform/foundation/UserDefaults.h"

class Color;

// The framework's preferences object: it holds the table of the framework's registered settings and
// offers the typed readers as methods. The program's single preferences object is the product's
// subclass, which registers the tables.
class DefaultsVD : public Object {
    QUILLO_CLASS(DefaultsVD)
public:
    // Puts the framework's 45 settings into the dictionary, in registration order. Numbers and
    // booleans are strings ("10", "6.", "yes"); colours are archived colours.
    static void loadDictionary(UserDefaults::Dictionary& dictionary);

    bool boolDefaultFor(const QString& key) const;
    int intDefaultFor(const QString& key) const;
    float floatDefaultFor(const QString& key) const;
    QString stringDefaultFor(const QString& key) const;
    Ref<Color> colorDefaultFor(const QString& key) const;
};
