#pragma once
#include "platform/appkit/printing/PrintInfo.h"
#include "platform/appkit/presenters/Presenter.h"
#include "platform/foundation/Object.h"
#include <QList>

class QWidget;

// The platform's page layout panel: the paper and its orientation, with an accessory view of the
// program's below. It reads a print info into its choices before it runs and writes them back on OK.
class PageLayout : public Object {
    QUILLO_CLASS(PageLayout)
public:
    struct Paper {
        QString name;
        float width;   // portrait
        float height;
    };
    // The papers the panel offers, Letter first.
    static const QList<Paper>& papers();

    // 1 for OK (the print info then holds the choices), 0 for Cancel (it is unchanged). While the panel
    // runs it edits a copy, which printInfo answers.
    virtual int runModalWithPrintInfo(PrintInfo* printInfo);
    // The print info into the panel's choices, and back.
    virtual void readPrintInfo();
    virtual void writePrintInfo();

    PrintInfo* printInfo() const { return printInfo_.get(); }
    PaperChoice& paper() { return paper_; }
    void setAccessoryView(QWidget* accessory) { accessory_ = accessory; }
    QWidget* accessoryView() const { return accessory_; }

private:
    Ref<PrintInfo> printInfo_;
    Ref<PrintInfo> original_;
    PaperChoice paper_;
    QWidget* accessory_ = nullptr;
};
