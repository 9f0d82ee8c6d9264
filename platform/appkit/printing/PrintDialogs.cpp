/*
 * Builds the modal dialogs from their requests, runs them and turns the state of the widgets into
 * answers. Each function enters the modal panel mode, lays out its widgets, borrows the accessory,
 * adds the buttons below it and calls exec. The print panel reads its widgets only after it is
 * accepted, while the page layout panel writes into the request's paper on each change. The order
 * of the locals matters: the accessory is handed back before the dialog is destroyed, and the mode
 * ends last.
 */
#include "platform/appkit/printing/PrintDialogs.h"
#include "platform/appkit/events/ModeScope.h"
#include "platform/appkit/printing/PageLayout.h"
#include "platform/foundation/StringTable.h"
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

QString text(const char* english)
{
    return localized("vorlanLib", english);
}

// The accessory sits at the bottom of the dialog while it runs and goes back to its owner afterwards.
class BorrowedAccessory {
public:
    // Adding the widget to the layout makes the dialog its parent, so the old parent has to be
    // noted first. A null accessory is allowed and makes both constructor and destructor do
    // nothing.
    BorrowedAccessory(QVBoxLayout& layout, QWidget* accessory) : accessory_(accessory)
    {
        if (!accessory_)
            return;
        oldParent_ = accessory_->parentWidget();
        layout.addWidget(accessory_);
        accessory_->show();
    }
    // Must run while the dialog still exists, because a dialog deletes its children and would take
    // the accessory with it. Declaring this object after the dialog ensures that, also when the
    // function returns early. The widget goes back hidden.
    ~BorrowedAccessory()
    {
        if (!accessory_)
            return;
        accessory_->hide();
        accessory_->setParent(oldParent_);
    }

private:
    QWidget* accessory_;
    QWidget* oldParent_ = nullptr;
};

// The box has no parent yet; the dialog takes ownership when the caller adds it to the layout.
QDialogButtonBox* okCancel(QDialog& dialog, const QString& okTitle)
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(okTitle);
    buttons->button(QDialogButtonBox::Cancel)->setText(text("Cancel"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return buttons;
}

}

PrintPanelAnswer PrintDialogs::runPrintPanel(const PrintPanelRequest& request)
{
    ModeScope inMode(RunLoop::ModalPanelMode);
    QDialog dialog;
    dialog.setWindowTitle(request.title);
    auto* layout = new QVBoxLayout(&dialog);
    if (!request.message.isEmpty())
        layout->addWidget(new QLabel(request.message));
    auto* form = new QFormLayout;
    auto* printers = new QComboBox;
    printers->addItems(request.printers);
    // A default printer that is not in the list changes nothing, and the first printer stays
    // selected.
    printers->setCurrentText(request.defaultPrinter);
    printers->setEnabled(!request.printers.isEmpty());
    form->addRow(text("Printer:"), printers);
    auto* toFile = new QCheckBox(text("Print to file"));
    // Without printers the box is checked and locked, so the answer can only be a file.
    toFile->setChecked(request.printers.isEmpty());
    toFile->setEnabled(!request.printers.isEmpty());
    form->addRow(QString(), toFile);
    auto* fileRow = new QHBoxLayout;
    // Joins the two, so "/tmp" and "a.ps" give "/tmp/a.ps"; a file name that is already absolute
    // is used as it is.
    auto* path = new QLineEdit(QDir(request.directory).filePath(request.file));
    auto* choose = new QPushButton(text("Choose..."));
    fileRow->addWidget(path);
    fileRow->addWidget(choose);
    form->addRow(text("File:"), fileRow);
    auto* copies = new QSpinBox;
    copies->setRange(1, 999);
    form->addRow(text("Copies:"), copies);
    auto* allPages = new QRadioButton(text("All"));
    auto* somePages = new QRadioButton(text("From:"));
    auto* from = new QSpinBox;
    auto* to = new QSpinBox;
    // A page count of zero or less still gives the spin boxes a valid range, 1 to 1.
    const int pages = std::max(1, request.pageCount);
    from->setRange(1, pages);
    to->setRange(1, pages);
    // Set before the handlers below are connected; afterwards it would switch the choice from all
    // pages to a range.
    to->setValue(pages);
    allPages->setChecked(true);
    auto* rangeRow = new QHBoxLayout;
    rangeRow->addWidget(allPages);
    rangeRow->addWidget(somePages);
    rangeRow->addWidget(from);
    rangeRow->addWidget(new QLabel(text("to:")));
    rangeRow->addWidget(to);
    form->addRow(text("Pages:"), rangeRow);
    // Touching either spin box selects the range, and the two handlers keep from at or below to by
    // pushing the other box along. With 2 to 3 chosen, raising from to 7 sets to to 7; its own
    // handler then finds 7 not above 7, and the exchange stops.
    QObject::connect(from, &QSpinBox::valueChanged, &dialog, [&](int value) {
        somePages->setChecked(true);
        if (to->value() < value)
            to->setValue(value);
    });
    QObject::connect(to, &QSpinBox::valueChanged, &dialog, [&](int value) {
        somePages->setChecked(true);
        if (from->value() > value)
            from->setValue(value);
    });
    layout->addLayout(form);
    // Only the controls of the chosen destination can be used. The test for printers keeps the
    // empty list disabled whatever the check box says.
    auto follow = [&] {
        path->setEnabled(toFile->isChecked());
        choose->setEnabled(toFile->isChecked());
        printers->setEnabled(!toFile->isChecked() && !request.printers.isEmpty());
    };
    QObject::connect(toFile, &QCheckBox::toggled, &dialog, follow);
    QObject::connect(choose, &QPushButton::clicked, &dialog, [&] {
        // Opens at the path typed so far. Cancelling gives an empty string, which leaves that path
        // alone.
        const QString chosen = QFileDialog::getSaveFileName(&dialog, request.title, path->text(), QStringLiteral("*.ps"),
                                                            nullptr, QFileDialog::DontUseNativeDialog);
        if (!chosen.isEmpty())
            path->setText(chosen);
    });
    // toggled fires only on a change, so the starting state has to be applied by hand.
    follow();
    BorrowedAccessory accessory(*layout, request.accessory);
    layout->addWidget(okCancel(dialog, text("Print")));
    if (dialog.exec() != QDialog::Accepted)
        return PrintPanelAnswer::cancelled();
    // The path is trimmed, so blanks typed around it do not become part of the file name.
    PrintPanelAnswer answer = toFile->isChecked() ? PrintPanelAnswer::toFileAt(path->text().trimmed())
                                                  : PrintPanelAnswer::toPrinter(printers->currentText());
    answer.copies = copies->value();
    // With all pages chosen, firstPage and lastPage keep the values the answer was made with.
    if (somePages->isChecked()) {
        answer.firstPage = from->value();
        answer.lastPage = to->value();
    }
    return answer;
}

int PrintDialogs::runPageLayout(const PageLayoutRequest& request)
{
    if (!request.paper)
        return 0;
    ModeScope inMode(RunLoop::ModalPanelMode);
    PaperChoice& paper = *request.paper;
    QDialog dialog;
    dialog.setWindowTitle(request.title);
    auto* layout = new QVBoxLayout(&dialog);
    auto* form = new QFormLayout;
    auto* sizes = new QComboBox;
    // The list of papers is in portrait, so the size is turned that way before comparing: 842 x
    // 595 is looked up as 595 x 842 and finds A4.
    const float shorter = std::min(paper.width, paper.height), longer = std::max(paper.width, paper.height);
    int current = -1;
    for (const PageLayout::Paper& entry : PageLayout::papers()) {
        sizes->addItem(QStringLiteral("%1 (%2 x %3)").arg(entry.name).arg(entry.width).arg(entry.height), entry.name);
        if (entry.width == shorter && entry.height == longer)
            current = sizes->count() - 1;
    }
    // The comparison is exact, so a size such as 600 x 800 matches no paper. It gets an entry of
    // its own after the listed ones, and opening the panel does not force another paper on the
    // user.
    if (current < 0) {
        sizes->addItem(QStringLiteral("%1 (%2 x %3)").arg(paper.name.isEmpty() ? text("Custom") : paper.name).arg(shorter).arg(longer),
                       paper.name);
        current = sizes->count() - 1;
    }
    sizes->setCurrentIndex(current);
    form->addRow(text("Paper Size:"), sizes);
    auto* portrait = new QRadioButton(text("Portrait"));
    auto* landscape = new QRadioButton(text("Landscape"));
    (paper.orientation == 1 ? landscape : portrait)->setChecked(true);
    auto* orientationRow = new QHBoxLayout;
    orientationRow->addWidget(portrait);
    orientationRow->addWidget(landscape);
    form->addRow(text("Orientation:"), orientationRow);
    layout->addLayout(form);
    // The opening size is captured by value because paper is overwritten here. An index past the
    // listed papers means the added entry, which uses that size; others use the table. Landscape
    // swaps the sides, so Letter goes in as 792 x 612.
    auto update = [&, shorter, longer] {
        const int index = sizes->currentIndex();
        float w = shorter, h = longer;
        if (index < PageLayout::papers().size()) {
            w = PageLayout::papers()[index].width;
            h = PageLayout::papers()[index].height;
        }
        paper.name = sizes->currentData().toString();
        paper.orientation = landscape->isChecked() ? 1 : 0;
        paper.width = paper.orientation == 1 ? h : w;
        paper.height = paper.orientation == 1 ? w : h;
    };
    // Connected after the starting choices are set, so accepting the dialog untouched leaves the
    // paper exactly as it came.
    QObject::connect(sizes, &QComboBox::currentIndexChanged, &dialog, update);
    // The two buttons exclude each other, so landscape toggles whichever one is clicked, and one
    // connection is enough.
    QObject::connect(landscape, &QRadioButton::toggled, &dialog, update);
    BorrowedAccessory accessory(*layout, request.accessory);
    layout->addWidget(okCancel(dialog, text("OK")));
    return dialog.exec() == QDialog::Accepted ? 1 : 0;
}

bool PrintDialogs::runAccessoryPanel(const QString& title, QWidget* accessoryWidget)
{
    ModeScope inMode(RunLoop::ModalPanelMode);
    QDialog dialog;
    dialog.setWindowTitle(title);
    auto* layout = new QVBoxLayout(&dialog);
    BorrowedAccessory accessory(*layout, accessoryWidget);
    layout->addWidget(okCancel(dialog, text("OK")));
    return dialog.exec() == QDialog::Accepted;
}
