/*
 * Registers PatternSpitOutView's tile code function with Pattern as its tile code maker.
 */
#include "inspectors/InspectorsInstall.h"
#include "effects/patterns/Pattern.h"
#include "inspectors/patterns/PatternSpitOutView.h"

void InspectorsInstall::install() { Pattern::setTileCodeMaker(PatternSpitOutView::tileCode); }
