/*
 * Shows the four print margins in a chosen length unit and stores them in points. The print info
 * holds points and the cells hold points times factor(), so reading multiplies by it and writing
 * divides by it. Both use the unit last picked, which must therefore be set before margins are
 * shown or read. The single panel loads its accessory once; if that fails the cell pointers stay
 * null, and the methods skip the cells or use a fallback.
 */
#include "app/pages/DrawPageLayout.h"
#include "app/AppGravix.h"
#include "app/AppVorlanDesign.h"
#include "platform/appkit/interface/InterfaceLoader.h"
#include "platform/foundation/StringTable.h"
#include <QGroupBox>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QtDebug>
#include <cmath>

QUILLO_DEFINE_CLASS(DrawPageLayout, PageLayout)

DrawPageLayout& DrawPageLayout::pageLayout()
{
    // The lambda runs on the first call only. The reference taken by retain() is never given back
    // here, so the panel lasts as long as the program.
    static DrawPageLayout* shared = [] {
        auto* panel = new DrawPageLayout();
        panel->retain();
        panel->afterLoadNib();
        return panel;
    }();
    return *shared;
}

void DrawPageLayout::afterLoadNib()
{
    QString error;
    marginAccessory_ = InterfaceLoader::loadWidget(QStringLiteral("PageLayoutAccessoryView"), &error);
    if (!marginAccessory_) {
        qWarning().noquote() << "The page layout accessory does not load:" << error;
        return;
    }
    left_ = marginAccessory_->findChild<QLineEdit*>(QStringLiteral("leftMargin"));
    right_ = marginAccessory_->findChild<QLineEdit*>(QStringLiteral("rightMargin"));
    top_ = marginAccessory_->findChild<QLineEdit*>(QStringLiteral("topMargin"));
    bottom_ = marginAccessory_->findChild<QLineEdit*>(QStringLiteral("bottomMargin"));
    makeDefault_ = marginAccessory_->findChild<QPushButton*>(QStringLiteral("makeThisDefaultButton"));
    if (makeDefault_)
        QObject::connect(makeDefault_, &QPushButton::clicked, [this] { savePrintInfoAsDefault(); });
    setAccessoryView(marginAccessory_);
}

int DrawPageLayout::runModalForUnits(int units, PrintInfo* printInfo)
{
    // The unit comes first because factor(), and with it each margin shown or typed, depends on
    // it.
    pickedUnits_ = units;
    showUnitName();
    return runModalWithPrintInfo(printInfo);
}

void DrawPageLayout::pickedUnits(int index)
{
    // A negative index, as from a pop-up with nothing selected, changes neither margins nor unit.
    if (index < 0)
        return;
    float oldFactor = 1, newFactor = 1;
    convertOldFactor(index, &oldFactor, &newFactor);
    // Dividing by the old factor gives points, multiplying by the new one gives the new unit. From
    // a unit of 72 points to one of 1 point, 0.5 / (1/72) * 1 shows 36. Text that is no valid
    // margin becomes 0. pickedUnits_ may change only after this, since factor() supplies the old
    // factor from it.
    for (QLineEdit* cell : {left_, right_, top_, bottom_})
        if (cell && oldFactor != 0)
            show(cell, typed(cell, 0) / oldFactor * newFactor);
    pickedUnits_ = index;
    showUnitName();
}

// Units per point of the unit picked so far and of the new one.
void DrawPageLayout::convertOldFactor(int newUnits, float* oldFactor, float* newFactor) const
{
    *oldFactor = factor();
    *newFactor = 1 / AppVorlanDesign::pointsPerUnit(newUnits);
}

float DrawPageLayout::factor() const
{
    return 1 / AppVorlanDesign::pointsPerUnit(pickedUnits_);
}

void DrawPageLayout::showUnitName()
{
    if (auto* box = marginAccessory_ ? marginAccessory_->findChild<QGroupBox*>(QStringLiteral("marginBox")) : nullptr)
        box->setTitle(localized("Quillo", "Margins (%1)").arg(AppVorlanDesign::unitAbbreviation(pickedUnits_)));
}

// The value comes already converted to the picked unit, whatever the parameter's name. The C
// locale matches the one typed() reads with, so a shown number is read back the same way under any
// system language.
void DrawPageLayout::show(QLineEdit* cell, float points)
{
    if (cell)
        cell->setText(QLocale::c().toString(double(points), 'g', 6));
}

float DrawPageLayout::typed(const QLineEdit* cell, float fallback)
{
    if (!cell)
        return fallback;
    bool ok = false;
    const float value = QLocale::c().toFloat(cell->text().trimmed(), &ok);
    return ok && std::isfinite(value) && value >= 0 ? value : fallback;
}

void DrawPageLayout::readPrintInfo()
{
    PageLayout::readPrintInfo();
    PrintInfo* info = printInfo();
    if (!info)
        return;
    const float f = factor();
    show(left_, info->leftMargin() * f);
    show(right_, info->rightMargin() * f);
    show(top_, info->topMargin() * f);
    show(bottom_, info->bottomMargin() * f);
}

void DrawPageLayout::writePrintInfo()
{
    PageLayout::writePrintInfo();
    PrintInfo* info = printInfo();
    const float f = factor();
    if (!info || f == 0)
        return;
    // The fallback is the present margin in the picked unit, so a missing cell or text such as "x"
    // or "-3" keeps it: 36 points at a factor of 1/72 fall back to 0.5, which divides to 36 again.
    info->setLeftMargin(typed(left_, info->leftMargin() * f) / f);
    info->setRightMargin(typed(right_, info->rightMargin() * f) / f);
    info->setTopMargin(typed(top_, info->topMargin() * f) / f);
    info->setBottomMargin(typed(bottom_, info->bottomMargin() * f) / f);
}

void DrawPageLayout::savePrintInfoAsDefault()
{
    // The cells are written first so that the default takes the margins as typed. Without a print
    // info of its own the panel saves the shared one.
    writePrintInfo();
    if (auto* app = dynamic_cast<AppGravix*>(NSApp))
        app->saveDefaultPrintInfo(printInfo() ? printInfo() : PrintInfo::sharedPrintInfo().get());
}
