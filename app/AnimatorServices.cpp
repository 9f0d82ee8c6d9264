/*
 * Hands out the installed animator, or a static do-nothing one, so callers need no test for null.
 */
#include "app/AnimatorServices.h"

namespace {
AnimatorServices* installedAnimator = nullptr;
}

AnimatorServices& AnimatorServices::shared()
{
    static AnimatorServices standIn;
    return installedAnimator ? *installedAnimator : standIn;
}

void AnimatorServices::setShared(AnimatorServices* animator)
{
    installedAnimator = animator;
}
