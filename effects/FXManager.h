#pragma once
#include "platform/appkit/interface/InterfaceOwner.h"
#include "platform/appkit/views/DragMatrixOwner.h"
#include "platform/appkit/views/WindowDelegate.h"
#include <QStringList>
#include <optional>

class FXMatrix;
class Panel;
class ScrollView;

// The effects library: a floating panel showing every saved effect of the user, of the user's group and
// of the program as thumbnails with names. Cells drag their effects files onto page graphics; effects
// and graphic-list files dropped on the panel are copied into the personal folder under a free name.
class FXManager : public InterfaceOwner, public DragMatrixOwner, public WindowDelegate {
    QUILLO_CLASS(FXManager)
public:
    static inline const QString FileExtension = QStringLiteral("quilloFX");
    static inline const QString GraphicListExtension = QStringLiteral("quilloImage");
    static constexpr float PanelWidth = 265;
    static constexpr float MinimumPanelHeight = 90;
    // Dropped files larger than this are refused.
    static constexpr qint64 MaxDroppedFileSize = qint64(16) << 20;
    // Longest base name a copied file keeps.
    static constexpr int MaxBaseNameLength = 64;

    FXManager();
    // The shared library, made on first use.
    static FXManager* fxManager();

    // Loads the panel on the first call, then brings it to the front.
    void loadFXPanel();
    void loadMatrix();
    void buildListOfFXs();
    void loadFXFileFromDirectory(const QString& folder);
    // The personal effects folder, made (0700) on first use and kept for the run.
    QString personalSaveDirectory();
    void reallyLoadMatrix();
    // Appends one file and shows its cell.
    void updateForFile(const QString& path);
    void fillCell(int index, const QString& path);
    // The thumbnail of an effects file: "effects.tiff" when it does not read; null for no path.
    static QImage imageForPath(const QString& path);
    QString pathForTag(int tag) const;
    // A title no longer than fits the width in the cells' font; titles of up to ten characters stay whole.
    static QString shortenedTitle(const QString& title, float cellWidth);

    QString pasteboardType() override;
    bool fillPasteboard(Pasteboard* pasteboard, Nifty2DMatrix::Cell* cell) override;
    NSSize windowWillResizeToSize(Window*, NSSize proposed) override;
    void windowDidResize(Window*) override;
    void windowDidMove(Window*) override;

    // A free path in the personal folder for a base name: B.quilloFX, else B_1, B_2 and so on.
    QString uniquePersonalFXPath(const QString& baseName);
    // Copies one dropped file in: an effects file that reads as one effect graphic, or a graphic-list file
    // of one effect graphic; YES when it was added.
    bool copyFXFile(const QString& path);

    const QStringList& fxArray() const { return fxArray_; }
    FXMatrix* matrix() const { return matrix_.get(); }
    Panel* panel() const { return panel_.get(); }
    // The folders listed, in order: the personal, the group's and the program's.
    QStringList libraryFolders();
    // Tests and benchmarks set their own personal folder and the folders listed after it.
    void setPersonalSaveDirectory(const QString& folder) { personalFolder_ = folder; }
    void setOtherFolders(const QStringList& folders) { otherFolders_ = folders; }

private:
    bool copyEffectsFile(const QString& path, const QString& baseName);
    bool convertGraphicListFile(const QString& path, const QString& baseName);
    void renewRows(int count);
    void fitMatrix();
    void placeIn(ScrollView* scroll);

    Ref<FXMatrix> matrix_;
    Ref<Panel> panel_;
    Ref<ScrollView> scrollView_;
    QStringList fxArray_;
    QString personalFolder_;
    std::optional<QStringList> otherFolders_;
};
