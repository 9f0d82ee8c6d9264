#pragma once

class Object;

// What the application asks of the animation panel's controller. The animation subsystem sets its
// implementation at start-up; until then there is no animator.
class AnimatorServices {
public:
    virtual ~AnimatorServices() = default;

    // Brings the animation panel to the front, loading it the first time; NO when there is no animator
    // or its panel does not load.
    virtual bool orderFrontAnimator(Object* /*sender*/) { return false; }

    static AnimatorServices& shared();
    // Sets the animator (not owned); null restores the stand-in.
    static void setShared(AnimatorServices* animator);
};
