#pragma once
#include "platform/foundation/Object.h"
#include <QImage>
#include <QString>

// What a scroll view that takes dropped patterns asks of the palette whose matrix it shows: the
// pasteboard type the palette takes, and a dropped pattern with the image that was dragged.
class PatternDropOwner {
public:
    virtual ~PatternDropOwner() = default;
    virtual QString pasteboardType() const = 0;
    // Answers whether the pattern was added (or replaced one of its name).
    virtual bool addPattern(const Ref<Object>& pattern, const QImage& image) = 0;
};
