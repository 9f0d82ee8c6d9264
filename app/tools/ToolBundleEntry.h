#pragma once
#include <QImage>

class Class;

// What a tool bundle exports so that the tool manager can load it. A bundle is a shared library linked
// against the program's own libraries, so its drawing class joins the one class registry. It exports:
//
//   QUILLO_TOOL_BUNDLE_EXPORT const int quilloToolBundleAbi = QuilloToolBundleAbiVersion;
//   QUILLO_TOOL_BUNDLE_EXPORT int quilloToolBundleEntry(int abiVersion, QuilloToolBundleRegistration* out);
//
// The manager reads quilloToolBundleAbi first and refuses a bundle built for another version without
// calling into it. The entry then registers the bundle's drawing class (a Graphic subclass that can be
// made by name; registered here rather than when the library loads, so a refused bundle leaves nothing
// behind), fills in the registration and answers QuilloToolBundleLoaded; any other answer refuses the
// bundle.

inline constexpr int QuilloToolBundleAbiVersion = 1;

enum QuilloToolBundleAnswer {
    QuilloToolBundleLoaded = 0,
    // The program asked for another protocol version than the bundle's.
    QuilloToolBundleWrongVersion = 1,
    // Another class already has the name of the bundle's class.
    QuilloToolBundleNameTaken = 2,
};

struct QuilloToolBundleRegistration {
    // The bundle's principal class; its name is also the name of its image.
    const Class* toolClass = nullptr;
    // The image of its tool cell.
    QImage image;
};

using QuilloToolBundleEntryFunction = int (*)(int abiVersion, QuilloToolBundleRegistration* registration);

inline constexpr const char* QuilloToolBundleAbiSymbol = "quilloToolBundleAbi";
inline constexpr const char* QuilloToolBundleEntrySymbol = "quilloToolBundleEntry";

#define QUILLO_TOOL_BUNDLE_EXPORT extern "C" __attribute__((visibility("default")))
