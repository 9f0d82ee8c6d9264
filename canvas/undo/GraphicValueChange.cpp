/*
 * Binds four line attributes to the generic value record. Each gets a class registration for its
 * record and its detail, and a read and write pair through which the detail reaches the graphic.
 */
#include "canvas/undo/GraphicValueChange.h"
#include "graphics/Graphic.h"

// Each definition is an explicit specialisation, matching the staticClass declarations at the end
// of the header. A new Setting needs both, so that its record and detail register under names of
// their own.
template <> QUILLO_DEFINE_ABSTRACT_CLASS(ArrowGraphicsChange, SimpleGraphicsChange)
template <> QUILLO_DEFINE_CLASS(ArrowChangeDetail, ChangeDetail)
template <> QUILLO_DEFINE_ABSTRACT_CLASS(LineCapGraphicsChange, SimpleGraphicsChange)
template <> QUILLO_DEFINE_CLASS(LineCapChangeDetail, ChangeDetail)
template <> QUILLO_DEFINE_ABSTRACT_CLASS(LineJoinGraphicsChange, SimpleGraphicsChange)
template <> QUILLO_DEFINE_CLASS(LineJoinChangeDetail, ChangeDetail)
template <> QUILLO_DEFINE_ABSTRACT_CLASS(LineWidthGraphicsChange, SimpleGraphicsChange)
template <> QUILLO_DEFINE_CLASS(LineWidthChangeDetail, ChangeDetail)

int ArrowSetting::read(const Graphic& graphic) { return graphic.lineArrow(); }

void ArrowSetting::write(Graphic& graphic, int arrows) { graphic.setLineArrow(arrows); }

int LineCapSetting::read(const Graphic& graphic) { return graphic.lineCap(); }

void LineCapSetting::write(Graphic& graphic, int cap) { graphic.setLineCap(cap); }

int LineJoinSetting::read(const Graphic& graphic) { return graphic.lineJoin(); }

void LineJoinSetting::write(Graphic& graphic, int join) { graphic.setLineJoin(join); }

float LineWidthSetting::read(const Graphic& graphic) { return graphic.lineWidth(); }

// The setter takes a pointer, here to the by-value parameter, which lives only until this function
// returns.
void LineWidthSetting::write(Graphic& graphic, float width) { graphic.setLineWidth(&width); }
