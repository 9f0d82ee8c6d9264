/*
 * Builds the font panel's window on first use and keeps its lists, size field and preview in step.
 * The widgets themselves hold the user's choice, which panelFont reads back from the current rows
 * and the size field. shown_ is the font last loaded from FontManager, and changedParts compares
 * the choice with it. set() stores the font in FontManager and sends changeFont while a Conversion
 * carries the changed parts. filling_ is raised while code moves the rows, so that the row signals
 * are not taken for the user's choices.
 */
#include "platform/appkit/text/FontPanel.h"
#include "platform/appkit/Application.h"
#include "platform/appkit/text/FontManager.h"
#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

namespace {

constexpr float StandardSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 24, 28, 32, 36, 48, 64, 72};
// Sizes beyond this are typing mistakes, not fonts.
constexpr float LargestSize = 2000;

// Gives 12 as "12" and 10.5 as "10.5", whatever the user's locale. The sizes list is searched by
// this text, so its rows and the size field must both be written through here.
QString sizeText(float size)
{
    return QLocale::c().toString(double(size), 'g', 6);
}

void selectItemWithData(QListWidget* list, const QString& data)
{
    for (int row = 0; row < list->count(); ++row)
        if (list->item(row)->data(Qt::UserRole).toString() == data) {
            list->setCurrentRow(row);
            return;
        }
    // With no match no row is current, and chosenFamily or chosenFace then gives an empty string.
    list->setCurrentRow(-1);
}

}

FontPanel& FontPanel::shared()
{
    static FontPanel* panel = new FontPanel;  // kept for the run
    return *panel;
}

FontPanel::FontPanel()
{
    FontManager::shared().setObserver([this] {
        // showSelectedFont builds the window when there is none, so without this test a change of
        // font would build a panel nobody has opened.
        if (window_) showSelectedFont();
    });
}

FontPanel::~FontPanel() = default;

QWidget* FontPanel::window()
{
    if (!window_) build();
    return window_.get();
}

void FontPanel::build()
{
    // Set before anything else, because setFloating and showSelectedFont below depend on it; the
    // latter calls window(), which would start building again if this were still null.
    window_ = std::make_unique<QWidget>(nullptr, Qt::Tool);
    window_->setWindowTitle(tr("Font"));
    window_->setObjectName(QStringLiteral("FontPanel"));
    // Applies a flag that may have been set before the window existed.
    setFloating(floating_);

    families_ = new QListWidget;
    families_->setObjectName(QStringLiteral("families"));
    for (const QString& family : FontManager::shared().availableFontFamilies()) {
        auto* item = new QListWidgetItem(family, families_);
        item->setData(Qt::UserRole, family);
    }
    faces_ = new QListWidget;
    faces_->setObjectName(QStringLiteral("faces"));
    size_ = new QLineEdit;
    size_->setObjectName(QStringLiteral("size"));
    sizes_ = new QListWidget;
    sizes_->setObjectName(QStringLiteral("sizes"));
    for (float size : StandardSizes) {
        auto* item = new QListWidgetItem(sizeText(size), sizes_);
        item->setData(Qt::UserRole, sizeText(size));
    }
    preview_ = new QLabel;
    preview_->setObjectName(QStringLiteral("preview"));
    preview_->setFrameShape(QFrame::StyledPanel);
    preview_->setAlignment(Qt::AlignCenter);
    preview_->setMinimumHeight(36);

    auto* revert = new QPushButton(tr("Revert"));
    setButton_ = new QPushButton(tr("Set"));
    setButton_->setDefault(true);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(tr("Family")), 0, 0);
    grid->addWidget(new QLabel(tr("Typeface")), 0, 1);
    grid->addWidget(new QLabel(tr("Size")), 0, 2);
    grid->addWidget(families_, 1, 0, 2, 1);
    grid->addWidget(faces_, 1, 1, 2, 1);
    grid->addWidget(size_, 1, 2);
    grid->addWidget(sizes_, 2, 2);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(revert);
    buttons->addWidget(setButton_);
    // The window becomes the parent of the widgets in its layouts, so they are deleted with it.
    auto* layout = new QVBoxLayout(window_.get());
    layout->addWidget(preview_);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    window_->resize(420, 300);

    connect(families_, &QListWidget::currentRowChanged, this, [this] {
        if (!filling_) chooseFamily(chosenFamily());
    });
    connect(faces_, &QListWidget::currentRowChanged, this, [this] {
        if (!filling_) chooseFace(chosenFace());
    });
    connect(sizes_, &QListWidget::currentRowChanged, this, [this](int row) {
        // Clearing the current row signals -1, for which there is no item to read.
        if (!filling_ && row >= 0) chooseSize(sizes_->item(row)->text().toFloat());
    });
    // textEdited reports typing but not setText, so fillSize does not set this off. Typing
    // refreshes the preview and leaves the sizes list as it was.
    connect(size_, &QLineEdit::textEdited, this, [this] { updatePreview(); });
    connect(size_, &QLineEdit::returnPressed, this, [this] { set(); });
    connect(revert, &QPushButton::clicked, this, [this] { showSelectedFont(); });
    connect(setButton_, &QPushButton::clicked, this, [this] { set(); });
    showSelectedFont();
}

void FontPanel::orderFront()
{
    QWidget* w = window();
    showSelectedFont();
    w->show();
    w->raise();
}

void FontPanel::orderOut()
{
    if (window_) window_->hide();
}

bool FontPanel::isVisible() const
{
    return window_ && window_->isVisible();
}

void FontPanel::setFloating(bool flag)
{
    floating_ = flag;
    if (!window_) return;
    // Changing a window flag hides the window in Qt, so one that was visible has to be shown
    // again.
    const bool shown = window_->isVisible();
    window_->setWindowFlag(Qt::WindowStaysOnTopHint, flag);
    if (shown) window_->show();
}

void FontPanel::showSelectedFont()
{
    window();
    const FontManager& manager = FontManager::shared();
    // From here on changes are measured against this font, so the mark of a chosen face is dropped
    // with it.
    shown_ = manager.selectedFont();
    faceChosen_ = false;
    filling_ = true;
    selectItemWithData(families_, manager.familyOfFont(shown_->fontName()));
    // Needs the family row selected first, since fillFaces lists the faces of the current family.
    fillFaces(manager.traitsOfFont(*shown_), manager.weightOfFont(*shown_));
    // Replaces the nearest face with the exact one. A name outside the standard faces clears the
    // row, and panelFont then falls back on the name in shown_.
    selectItemWithData(faces_, shown_->fontName());
    fillSize(shown_->pointSize());
    filling_ = false;
    updatePreview();
}

void FontPanel::fillFaces(int traits, int weight)
{
    const FontManager& manager = FontManager::shared();
    // Callers may already have the flag up; restoring its old value keeps their guard in force
    // after this returns.
    const bool wasFilling = filling_;
    filling_ = true;
    faces_->clear();
    const QString family = chosenFamily();
    for (const QString& face : manager.facesOfFamily(family)) {
        auto* item = new QListWidgetItem(manager.faceLabel(face), faces_);
        // The row shows a label such as "Bold Oblique"; the full face name is kept beside it for
        // chosenFace.
        item->setData(Qt::UserRole, face);
    }
    selectItemWithData(faces_, manager.postScriptName(family, traits, weight));
    filling_ = wasFilling;
}

void FontPanel::fillSize(float size)
{
    size_->setText(sizeText(size));
    selectItemWithData(sizes_, sizeText(size));
}

// When the user clicks a family its row has already moved, but faces_ still lists the old family
// until fillFaces clears it. That is why the earlier face must be read first. faceChosen_ is left
// alone, as the new face only follows the family.
void FontPanel::chooseFamily(const QString& family)
{
    window();
    const FontManager& manager = FontManager::shared();
    // The face nearest to the one chosen before.
    const QString before = chosenFace();
    const int traits = before.isEmpty() ? 0 : manager.traitsOfFont(before);
    const int weight = before.isEmpty() ? 5 : manager.weightOfFont(before);
    filling_ = true;
    selectItemWithData(families_, family);
    fillFaces(traits, weight);
    filling_ = false;
    updatePreview();
}

void FontPanel::chooseFace(const QString& postScriptName)
{
    window();
    const FontManager& manager = FontManager::shared();
    // The faces list holds one family at a time, so a face of another family can be selected only
    // after switching to it.
    if (manager.familyOfFont(postScriptName) != chosenFamily())
        chooseFamily(manager.familyOfFont(postScriptName));
    filling_ = true;
    selectItemWithData(faces_, postScriptName);
    filling_ = false;
    faceChosen_ = true;
    updatePreview();
}

void FontPanel::chooseSize(float size)
{
    window();
    filling_ = true;
    // A size outside the list, such as 13, goes into the field and leaves no row selected.
    fillSize(size);
    filling_ = false;
    updatePreview();
}

QString FontPanel::chosenFamily() const
{
    QListWidgetItem* item = families_ ? families_->currentItem() : nullptr;
    return item ? item->data(Qt::UserRole).toString() : QString();
}

QString FontPanel::chosenFace() const
{
    QListWidgetItem* item = faces_ ? faces_->currentItem() : nullptr;
    return item ? item->data(Qt::UserRole).toString() : QString();
}

Ref<Font> FontPanel::panelFont() const
{
    if (!window_) return nullptr;
    bool ok = false;
    const float size = size_->text().trimmed().toFloat(&ok);
    // Written as !(size > 0) so that NaN is refused too. Text that is not a number in the C
    // locale, such as "10,5", fails through ok.
    if (!ok || !(size > 0) || size > LargestSize) return nullptr;
    // A family the panel does not list (a font of another program) keeps its own face name.
    const QString face = chosenFace();
    return Font::fontWithName(face.isEmpty() ? shown_->fontName() : face, size);
}

// Shown Times-Roman 12 and changed to Helvetica at 14, this gives ConvertFamily | ConvertSize = 1
// | 4 = 5, so bold text can stay bold. Without any change it gives 0, which convertFont takes as
// the whole font.
unsigned FontPanel::changedParts() const
{
    const Ref<Font> font = panelFont();
    if (!font || !shown_) return 0;
    const FontManager& manager = FontManager::shared();
    unsigned parts = 0;
    if (manager.familyOfFont(font->fontName()) != manager.familyOfFont(shown_->fontName()))
        parts |= FontManager::ConvertFamily;
    // A face the panel picked to follow a new family is no choice of the user's.
    if (faceChosen_
        && (manager.traitsOfFont(*font) != manager.traitsOfFont(*shown_)
            || manager.weightOfFont(*font) != manager.weightOfFont(*shown_)))
        parts |= FontManager::ConvertFace;
    if (font->pointSize() != shown_->pointSize())
        parts |= FontManager::ConvertSize;
    return parts;
}

void FontPanel::updatePreview()
{
    const Ref<Font> font = panelFont();
    preview_->setText(font ? QStringLiteral("%1 %2 pt").arg(font->fontName(), sizeText(font->pointSize()))
                           : tr("No usable size"));
    setButton_->setEnabled(bool(font));
}

bool FontPanel::set()
{
    const Ref<Font> font = panelFont();
    // Return in the size field gets here even while the Set button is disabled, so the font is
    // checked again.
    if (!font || !NSApp) {
        QApplication::beep();
        return false;
    }
    // Must come before setSelectedFont, whose observer reloads the panel: shown_ would then be the
    // new font, no part would differ, and the whole font would be applied to all the text.
    const unsigned parts = changedParts();
    // The panel's font is the one new text starts in.
    FontManager::shared().setSelectedFont(font, false);
    // Has to live until sendAction returns, so that convertFont sees these parts while the action
    // is handled.
    FontManager::Conversion conversion(font, parts);
    return NSApp->sendAction(QStringLiteral("changeFont"), nullptr, nullptr);
}
