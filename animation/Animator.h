#pragma once
#include "animation/AnimatorControls.h"
#include "app/AnimatorServices.h"
#include "animation/AnimationRun.h"
#include "graphics/AnimationRecord.h"
#include "platform/appkit/interface/InterfaceOwner.h"
#include "platform/appkit/views/WindowDelegate.h"
#include <functional>

class GraphicView;
class QWidget;

// The animation panel's controller, one for the program: it holds the parameters of an animation (the
// frame box, background, frame count and the scale, translation and rotation runs), shows them in its
// panel, and draws the frame box behind the graphics of every page while the panel is up.
class Animator : public InterfaceOwner, public WindowDelegate, public AnimatorServices {
    QUILLO_CLASS(Animator)
public:
    using Parameters = AnimationRecord::Parameters;

    Animator();
    ~Animator() override;
    static Animator& sharedInstance();

    // ---- The panel
    // Loads the panel the first time (with the first-opening preset and the frame box of the
    // selection), then makes it key and brings it to the front; NO when its interface file does not load.
    bool orderFrontAnimator(Object* sender) override;
    void orderFront(Object* sender = nullptr) { orderFrontAnimator(sender); }
    Panel* panel() const { return c_.panel.get(); }
    const AnimatorControls& controls() const { return c_; }
    bool isPanelShown() const;
    // Closing or miniaturizing the panel: the frame box leaves every page; it comes back with the panel.
    void windowWillClose(Window* window) override;
    void windowWillMiniaturize(Window* window) override;
    void windowDidDeminiaturize(Window* window) override;

    // ---- Parameters and the panel's controls
    const Parameters& parameters() const { return params_; }
    // Reads the controls into the parameters. A typed value that is not a number, or a count or frame
    // number out of range, is refused with a beep and its control shows the value kept.
    void getVariables();
    // A scale of 0 runs at 10 per cent, a frame count below 1 is 1 and one above the most a record may
    // hold is that most; the controls show what is used.
    void sanityCheck();
    void loadUIFromVars();
    // Presets: the first opening's (a quarter size growing to full while turning half round), and the
    // reset action's (no movement, continuous play), which also removes the selection's records.
    void setVariables(Object* sender = nullptr);
    void resetVariables(Object* sender = nullptr);
    void changeColor(Object* sender = nullptr);

    // ---- Records in graphics
    // The panel's parameters as a new record.
    Ref<AnimationRecord> animationRecord();
    // The selected graphics take the panel's record (none without a sender) as one undoable
    // "Animation Settings"; nothing happens without a selection.
    void saveToGraphic(Object* sender = nullptr);

    // ---- The frame box
    NSRect frameBox() const { return params_.bbox; }
    // Current: the box of the current page's selection; with nothing selected, the "Nothing is
    // selected" alert when a sender is given.
    void updateFrame(Object* sender = nullptr);
    void changeTheFrame(Object* sender = nullptr);
    // The arrows: the sender's selected tag names the cell (x, y, width, height) that goes up or down by
    // one; a width or height of 0 does not go lower (a beep).
    void incrementBBox(Object* sender = nullptr);
    void decrementBBox(Object* sender = nullptr);
    void updateBBox();
    void redisplay();
    void redisplay(const NSRect& oldBox);
    // Draws the frame box into the current drawing context while the panel is up: the background
    // colour, a black outline 2 points out and a red one 1 point out. YES when drawn.
    bool drawBBox();

    // ---- Parameter files
    // Save Parameters: into a "cmovie" file chosen in the save panel.
    void saveParams(Object* sender = nullptr);
    // NO, after the "Save Parameters" alert, when the file could not be written.
    bool saveParamsFile(const QString& path);
    // Load Parameters: a "cmovie" file chosen in the open panel; a file that holds no record beeps and
    // changes nothing.
    void loadParams(Object* sender = nullptr);
    bool openParamsFile(const QString& path);
    // Help: the animator's tutorial document.
    void loadHelp(Object* sender = nullptr);

    // ---- Playing and exporting
    // The graphics to animate on the page and whose parameters they play: with nothing selected every
    // graphic with a record plays its own (mode 1), with several selected that all have records each
    // plays its own (mode 2), else the selection plays the panel's (mode 0). A record that cannot be
    // played leaves its graphic out. The backmost player's record is loaded into the panel. NO when
    // nothing is left to play.
    bool getBottomAndPlayList(GraphicView& page);
    // A page showed its selection: one selected graphic with its own record shows it in the panel.
    void selectionShown(GraphicView& page);
    const GraphicView::GraphicList& playList() const { return playList_; }
    int playMode() const { return int(playMode_); }
    void loadAnimationRecord(const AnimationRecord& record);
    // Preview: the frames on the page until the last, or, in continuous play, until a click or a key.
    void animateTest(Object* sender = nullptr);
    // Save Frames: the frames as numbered GIF or TIFF files in a new folder chosen in the save panel.
    void saveTiffs(Object* sender = nullptr);
    // One run over the play list; when saving, every frame is written beside the base path. NO when a
    // frame could not be written (saveError() says why) or the Stop key ended the export; the frames
    // already written are then removed.
    bool animateAndSave(bool save, const QString& basePath = QString());
    const QString& saveError() const { return saveError_; }
    // The folder for the frames from the save panel, empty when cancelled.
    QString getSaveDirectory();
    // YES only when a folder is at the path or could be made there.
    static bool createDirectory(const QString& path);
    bool savesGIFs() const;

    // The page the animator works on; the current document's page unless a test sets another source.
    GraphicView* currentPage() const;
    static void setPageSource(std::function<GraphicView*()> source);

    // The alert of a refused run, titled "Animation".
    static void alert(const QString& message);
    static void alertNothingSelected();

    // Sets the animator's hooks into the page and the application; called once at start-up.
    static void install();

private:
    bool loadPanel();
    void addOutlets();
    void addActions();
    void stepFrameCell(Object* sender, int by);
    Ref<Color> backgroundColor() const;
    // The frame box is not drawn until the panel comes back, and every page is redrawn without it.
    void redrawAllDocs();

    void changeSaveType();
    bool refuseFrameBox() const;
    static void alertCouldNotSave(const QString& basePath);
    // Whether a left click or a key came since the last frame; waits a second first in slow play.
    bool previewStopped(bool slow) const;

    Parameters params_;
    bool aboutToClose_ = false;
    // While a run shows its copies selected, they are not shown in the panel.
    bool running_ = false;
    QString saveError_;
    bool saveStopped_ = false;
    GraphicView::GraphicList playList_;
    AnimationRun::Mode playMode_ = AnimationRun::PanelParameters;
    QWidget* saveAccessory_ = nullptr;

    AnimatorControls c_;
};
