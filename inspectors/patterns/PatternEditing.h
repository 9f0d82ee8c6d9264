#pragma once

class Graphic;
class Pattern;

// The shared pattern editor as the fill inspector reaches it: it edits the pattern of a graphic or a
// named pattern. The editor's subsystem sets its implementation at start-up; until then editing only
// orders the application's pattern editor panel front.
class PatternEditing {
public:
    virtual ~PatternEditing() = default;
    virtual void editPatternInGraphic(Graphic*) {}
    virtual void editPattern(Pattern*) {}
    virtual void orderFront();

    static PatternEditing& shared();
    // Sets the editor (not owned); null restores the stand-in.
    static void setShared(PatternEditing* editing);
};
