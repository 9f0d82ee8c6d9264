#pragma once
#include "platform/appkit/printing/PageLayout.h"

class QLineEdit;
class QPushButton;

// The page layout panel of the program: the platform's paper and orientation choice with an accessory
// of the four margins in the document's length unit, and a button that makes the layout the default
// page set-up.
class DrawPageLayout : public PageLayout {
    QUILLO_CLASS(DrawPageLayout)
public:
    // The single instance, its accessory loaded from PageLayoutAccessoryView.
    static DrawPageLayout& pageLayout();

    // Runs the panel for the document's units and print info; 1 for OK.
    int runModalForUnits(int units, PrintInfo* printInfo);
    int pickedUnits() const { return pickedUnits_; }
    // A new unit from a units pop-up (the panel shows none): the margins are converted and the unit kept.
    void pickedUnits(int index);
    // The units per point of the unit picked so far and of newUnits, by which the margins convert.
    void convertOldFactor(int newUnits, float* oldFactor, float* newFactor) const;

    void readPrintInfo() override;
    void writePrintInfo() override;
    // The Make Default button: the layout as it stands becomes the default page set-up.
    void savePrintInfoAsDefault();

    QLineEdit* leftMargin() const { return left_; }
    QLineEdit* rightMargin() const { return right_; }
    QLineEdit* topMargin() const { return top_; }
    QLineEdit* bottomMargin() const { return bottom_; }
    QPushButton* makeThisDefaultButton() const { return makeDefault_; }

private:
    void afterLoadNib();
    // Units per point of the picked unit: the margins show points times it.
    float factor() const;
    // The margins' box names the picked unit.
    void showUnitName();
    static void show(QLineEdit* cell, float points);
    // The number typed in the cell, or the fallback when it is not a number of zero or more.
    static float typed(const QLineEdit* cell, float fallback);

    int pickedUnits_ = 0;
    QWidget* marginAccessory_ = nullptr;
    QLineEdit* left_ = nullptr;
    QLineEdit* right_ = nullptr;
    QLineEdit* top_ = nullptr;
    QLineEdit* bottom_ = nullptr;
    QPushButton* makeDefault_ = nullptr;
};
