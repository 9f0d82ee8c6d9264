/*
 * Passes the start-up call on to the animator, which registers its services and hooks.
 */
#include "animation/AnimationInstall.h"
#include "animation/Animator.h"

void AnimationInstall::install() { Animator::install(); }
