#pragma once

// What the animation library answers for the layers below: the application's Animator... command
// (AnimatorServices) and the page's drawing of the preview box and its following of the selection.
// ProgramInstall calls this once the application exists; a test of the animator's panel calls it too.
class AnimationInstall {
public:
    static void install();
};
