#pragma once
#include "platform/foundation/Object.h"
#include <QString>

class AppGravix;

// New From Template: the Open panel on the template folders with the template accessory. A copy of
// the template chosen opens as a new document; with no templates, or when the accessory's button says
// no file is wanted, a plain new document opens.
class TemplateChooser {
public:
    explicit TemplateChooser(AppGravix& app) : app_(app) {}
    Ref<Object> newOrTemplate();
    // The accessory's button: no file was chosen.
    void noFileSelected() { noFileSelected_ = true; }

private:
    AppGravix& app_;
    bool noFileSelected_ = false;
};
