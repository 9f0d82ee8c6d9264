#pragma once
#include "platform/foundation/Geometry.h"
#include "platform/foundation/Ref.h"
#include <QString>
#include <functional>

class Graphic;

// The earlier product's text-effect files ("GXimage") as graphics for a page, which opens or takes a
// dropped one. The effects subsystem reads them; EffectsInstall sets the reader.
class GravixImageFiles {
public:
    using Reader = std::function<Ref<Graphic>(const QString& path, NSPoint point)>;
    static void setReader(Reader reader);
    // The file's text effect centred on the point, ready to display and moved one unit right; null when
    // the file gives none.
    static Ref<Graphic> graphicForGravixImageFile(const QString& path, NSPoint point);
};
