/*
 * Keeps the process-wide services pointer, not owned, behind ApplicationServices::shared(), which
 * answers with a static neutral object while the pointer is null, so callers need no null check.
 */
#include "graphics/ApplicationServices.h"
#include "graphics/VDDefaults.h"
#include "platform/foundation/Object.h"

namespace {
NeutralApplicationServices neutralServices;
ApplicationServices* sharedServices = nullptr;
}

Ref<Object> NeutralApplicationServices::crossCursor() const
{
    return {};
}

ApplicationServices& ApplicationServices::shared()
{
    return sharedServices ? *sharedServices : neutralServices;
}

void ApplicationServices::setShared(ApplicationServices* services)
{
    sharedServices = services;
}

bool ApplicationServices::wantsAlpha() const { return VDGetDefaultBoolValue(QStringLiteral("TIFFHasAlpha")); }
