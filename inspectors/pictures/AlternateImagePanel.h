#pragma once
#include <QString>

// The "Open Image" panel where a link's alternate image is chosen.
class AlternateImagePanel {
public:
    // The chosen image file's path; the empty string when the panel was cancelled.
    static QString loadAlternateImagePath();
};
