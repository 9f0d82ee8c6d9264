#pragma once
#include "app/AppDelegateVorlanDesign.h"
#include <QStringList>

class AppGravix;

// The product's application delegate. The first of its notices that launching finished, that the
// application became active or that a file is to be opened runs the launch (initApp), exactly once; a
// file opened before the launch ran replaces the untitled first document.
class AppDelegateQuillo : public AppDelegateVorlanDesign {
public:
    explicit AppDelegateQuillo(AppGravix& app);

    // Installs the exception reporter before anything else can fail.
    void applicationWillFinishLaunching(Application*) override;
    // Opens the files given at launch, then launches.
    void applicationDidFinishLaunching(Application*) override;
    void applicationDidBecomeActive(Application*) override;
    bool applicationOpenFile(Application*, const QString& path) override;

    // The base half (once) and the application's launch sequence (once).
    void initApp();
    void openCommandLineFiles() override;

    // The files named on the command line, opened when launching finishes. A relative path is taken
    // from the current folder now, so that the document keeps naming the file it was read from.
    void setLaunchFiles(const QStringList& paths);
    bool startedByDoubleClick() const { return startedByDoubleClick_; }
    // The launch has run to its end, the files given at launch included.
    bool hasLaunched() const { return launchFinished_; }

private:
    void openLaunchFiles();
    AppGravix& gravix();

    QStringList launchFiles_;
    bool baseLaunched_ = false;
    bool productLaunched_ = false;
    bool launchFinished_ = false;
    bool startedByDoubleClick_ = false;
};
