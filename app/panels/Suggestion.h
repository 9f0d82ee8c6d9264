#pragma once
#include "platform/appkit/interface/InterfaceOwner.h"
#include "platform/appkit/controls/TextField.h"
#include "platform/appkit/printing/PrintInfo.h"
#include "platform/appkit/text/PlainText.h"

class Panel;

// The problem-report panel: who reports, with which program and version, and the report's text, which
// is mailed to the program's makers through the desktop's mail program or printed. The text stays in
// the panel until the mail program took it or it was printed; only then does it empty and the panel go
// away, so a report that could not be sent is still there to copy or send again.
class Suggestion : public InterfaceOwner {
    QUILLO_CLASS(Suggestion)
public:
    Suggestion();
    ~Suggestion() override;
    // The one panel, loaded on first use; null when its interface file does not load.
    static Suggestion* shared();

    // Fills in the reporter, the program and its version, selects the report's text and shows the panel.
    void orderFront(Object* sender = nullptr);
    void emailSuggestion(Object* sender = nullptr);
    void printSuggestion(Object* sender = nullptr);
    // Whether a report is with the mail program, its answer not yet known.
    bool isMailing() const { return mailing_; }

    // The identifying lines that follow the report: a heading asking for the printed sheet to be posted
    // when printing, else a line feed; then "Name", "Company", "App Name" and "Version #" for each field
    // that is not empty; then a line feed.
    QString getMessage(bool print) const;
    // The SupportEmail setting when it is set, else the makers' own address.
    static QString recipient();
    // "<process name> <version>".
    QString subject() const;

    static inline const QString SupportAddress = QStringLiteral("support@quillo.example");

    TextField* nameCell() const { return nameCell_.get(); }
    TextField* companyCell() const { return companyCell_.get(); }
    TextField* appNameCell() const { return appNameCell_.get(); }
    TextField* versionCell() const { return versionCell_.get(); }
    PlainText* problemText() const { return problemScrollText_.get(); }
    Panel* window() const { return window_.get(); }

private:
    void doitNow(bool print);
    void nextMail(const QString& text);
    // Whether the report was printed.
    bool reallyPrintSuggestion(const QString& text);
    void finish();

    Ref<TextField> nameCell_;
    Ref<TextField> companyCell_;
    Ref<TextField> appNameCell_;
    Ref<TextField> versionCell_;
    Ref<PlainText> problemScrollText_;
    Ref<Panel> window_;
    Ref<PrintInfo> printInfo_;
    bool mailing_ = false;
};
