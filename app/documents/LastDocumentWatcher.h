#pragma once
#include <QObject>

class AppGravix;

// Ends the program once its last document window has gone after the launch: the program has no window
// of its own to go on in. Windows that hide are looked at once the event that hid them is over, so
// that a window hidden and shown again within one step does not end it. Qt's own quitting on the last
// window is turned off, as the program's windows never close in Qt's sense.
class LastDocumentWatcher : public QObject {
public:
    explicit LastDocumentWatcher(AppGravix& app);

    bool eventFilter(QObject* watched, QEvent* event) override;
    // Quits (through the application's clean-up) when the launch has run, no document window is on
    // screen and no modal run is in progress.
    void quitWhenNoDocumentIsLeft();

private:
    AppGravix& app_;
    bool checkPending_ = false;
};
