/*
 * Starts a new graphic unskewed, at the neutral shear (0, 1).
 */
#include "effects/model/EffectSkew.h"

void EffectSkew::takeInitialValues()
{
    xShear = 0;
    yShear = 1;
}
