#pragma once
#include "platform/foundation/Ref.h"
#include <QString>
#include <vector>

class AppGravix;
class ApplicationPanels;
class SplashTimeMonitor;

// The launch of the program under its splash progress panel, in this order: the tool bundles, the colour
// panel (when asked for), the five folder menus of art, the inspector panel, the untitled first document
// (unless a file was opened), the pattern palette and the layer panel (when asked for), and last the
// services.
class LaunchSequence {
public:
    // A title the splash showed and the fraction it showed it at.
    struct Step {
        QString title;
        float fraction;
    };

    // With startedByDoubleClick a file opened before the launch: the pattern palette waits for it.
    LaunchSequence(AppGravix& app, ApplicationPanels& panels, bool startedByDoubleClick);
    ~LaunchSequence();

    void run();
    const std::vector<Step>& steps() const { return steps_; }

private:
    void announce(const char* title);
    void endSplash();
    void openColorPanel();
    void buildEffectsLists();
    void makeInspector();
    void finalInit();
    void openPatternPalette();
    void openLayerPanel();

    AppGravix& app_;
    ApplicationPanels& panels_;
    bool startedByDoubleClick_;
    Ref<SplashTimeMonitor> monitor_;
    float fraction_ = 0;
    std::vector<Step> steps_;
};
