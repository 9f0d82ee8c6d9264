#pragma once
#include <QString>

// The folder the star bundle's library was loaded from, where its image and interface file lie.
class StarBundleFolder {
public:
    static QString path();
    // A file of the bundle folder by name; empty when the folder is not known.
    static QString pathOf(const QString& name);
};
