#pragma once
#include "platform/appkit/text/Font.h"
#include <QObject>
#include <memory>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;

// The shared font panel over the font manager: a family, one of its faces and a size. It shows the
// font manager's selected font and follows it as it changes. Set sends "changeFont" to the key
// window's first responder (the text being typed, or the page with its selection), which converts
// its fonts through the font manager: only what the user changed in the panel since it last showed a
// font is applied, so a new size keeps each font's family and face.
class FontPanel : public QObject {
    Q_OBJECT
public:
    static FontPanel& shared();
    ~FontPanel() override;

    void orderFront();
    void orderOut();
    bool isVisible() const;
    // A floating panel stays above the document windows.
    void setFloating(bool flag);
    bool isFloating() const { return floating_; }
    QWidget* window();

    // The font the panel shows; null when its size is not a positive number.
    Ref<Font> panelFont() const;
    // Shows the font manager's selected font; what is shown counts as unchanged.
    void showSelectedFont();
    // The user's choices, as the lists and the size field take them.
    void chooseFamily(const QString& family);
    void chooseFace(const QString& postScriptName);
    void chooseSize(float size);
    // The panel's parts that differ from the font it last showed (FontManager::ConversionPart bits).
    unsigned changedParts() const;
    // Makes the panel's font the selected one and sends it on; NO (a beep when the size is not usable)
    // when nothing took it.
    bool set();

private:
    FontPanel();
    void build();
    void fillFaces(int traits, int weight);
    void fillSize(float size);
    void updatePreview();
    QString chosenFamily() const;
    QString chosenFace() const;

    std::unique_ptr<QWidget> window_;
    QListWidget* families_ = nullptr;
    QListWidget* faces_ = nullptr;
    QLineEdit* size_ = nullptr;
    QListWidget* sizes_ = nullptr;
    QLabel* preview_ = nullptr;
    QPushButton* setButton_ = nullptr;
    Ref<Font> shown_;
    bool floating_ = false;
    bool filling_ = false;
    bool faceChosen_ = false;
};
