/*
 * Keeps one process-wide, unowned pointer through which effect graphics reach the inspector's
 * controller.
 */
#include "effects/EffectInspectorServices.h"

namespace {

EffectInspectorServices* current = nullptr;

}

EffectInspectorServices* EffectInspectorServices::shared() { return current; }

void EffectInspectorServices::setShared(EffectInspectorServices* services) { current = services; }
