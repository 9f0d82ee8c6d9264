/*
 * Collects a problem report from a panel's fields and passes it to the mail program or the
 * printer. Both commands meet in doitNow, which builds one text from the report, a heading and the
 * identifying lines. Printing answers at once, while mailing answers later through a callback, and
 * mailing_ bars both commands in between. Either way the panel is emptied and hidden by finish,
 * which runs only after success. The panel object is made on the first call of shared and held
 * until PanelKeeper's callback drops it.
 */
#include "app/panels/Suggestion.h"
#include "platform/appkit/views/PanelKeeper.h"
#include "app/AppVorlanDesign.h"
#include "app/panels/Info.h"
#include "app/Version.h"
#include "graphics/VDDefaults.h"
#include "platform/appkit/Application.h"
#include "platform/appkit/interface/InterfaceLoader.h"
#include "platform/appkit/presenters/Presenter.h"
#include "platform/appkit/printing/PrintOperation.h"
#include "platform/appkit/text/TextView.h"
#include "platform/appkit/views/Panel.h"
#include "platform/foundation/StringTable.h"
#include <QCoreApplication>
#include <QtDebug>
#include <pwd.h>
#include <unistd.h>

QUILLO_DEFINE_CLASS(Suggestion, InterfaceOwner)

namespace {
// What follows the report's own text.
const char* const SystemInfoHeading = "\n\n\tAdditional operating system/hardware info:";

// The user's full name from the account's comment field, else the login name.
QString fullUserName()
{
    // The comment field is a list parted by commas, of which the first part is the name: "Full
    // Name,Room 4" gives "Full Name". A missing entry or a blank first part falls back to the
    // login name.
    const passwd* entry = getpwuid(getuid());
    const QString comment = entry && entry->pw_gecos ? QString::fromLocal8Bit(entry->pw_gecos).section(QLatin1Char(','), 0, 0) : QString();
    return comment.trimmed().isEmpty() ? Info::loginName() : comment.trimmed();
}
}

Suggestion::Suggestion()
{
    addOutlet(QStringLiteral("nameCell"), &nameCell_);
    addOutlet(QStringLiteral("companyCell"), &companyCell_);
    addOutlet(QStringLiteral("appNameCell"), &appNameCell_);
    addOutlet(QStringLiteral("versionCell"), &versionCell_);
    addOutlet(QStringLiteral("problemScrollText"), &problemScrollText_);
    addOutlet(QStringLiteral("window"), &window_);
    addAction(QStringLiteral("emailSuggestion"), [this](Object* s) { emailSuggestion(s); });
    addAction(QStringLiteral("printSuggestion"), [this](Object* s) { printSuggestion(s); });
}

Suggestion::~Suggestion() = default;

Suggestion* Suggestion::shared()
{
    // The Ref itself lives on the heap and is not deleted, so no destructor runs for it when the
    // program exits. The callback below only empties it, after which the next call loads a new
    // panel.
    static auto* panel = new Ref<Suggestion>();
    if (!*panel) {
        Ref<Suggestion> made = makeRef<Suggestion>();
        QString error;
        // The report's text is the one outlet that must be there, because orderFront, doitNow and
        // finish use it without a test; the others are checked at each use. After a failure the
        // Ref is still empty, so the next call tries to load again.
        if (!InterfaceLoader::loadPanel(QStringLiteral("Suggestion"), made.get(), &error) || !made->problemScrollText_) {
            qWarning("%s", qPrintable(error));
            return nullptr;
        }
        *panel = made;
        PanelKeeper::keep([] { *panel = nullptr; });
    }
    return panel->get();
}

void Suggestion::orderFront(Object*)
{
    if (nameCell_) nameCell_->setStringValue(fullUserName());
    if (versionCell_ && Version::shared()) versionCell_->setStringValue(Version::shared()->versionString());
    if (appNameCell_) appNameCell_->setStringValue(QCoreApplication::applicationName());
    // With all of the text selected and the keyboard given to it, typing replaces a report left
    // from before, while copying takes it whole.
    problemScrollText_->selectAll();
    if (window_) {
        window_->makeFirstResponder(problemScrollText_.get());
        window_->makeKeyAndOrderFront();
    }
}

// While the mail program has not answered yet, a press says so with a beep.
void Suggestion::emailSuggestion(Object*)
{
    if (mailing_)
        Application::beep();
    else
        doitNow(false);
}

void Suggestion::printSuggestion(Object*)
{
    // Printing waits for the mail answer too, since a successful print would empty the text while
    // the mail program may still refuse it.
    if (mailing_)
        Application::beep();
    else
        doitNow(true);
}

void Suggestion::doitNow(bool print)
{
    const QString text = problemScrollText_->string() + QLatin1String(SystemInfoHeading) + getMessage(print);
    if (print) {
        if (reallyPrintSuggestion(text)) finish();
    } else {
        nextMail(text);
    }
}

QString Suggestion::getMessage(bool print) const
{
    QString message = print ? localized("Quillo", "Please mail this sheet to: Quillo Support, "
                                                  "Postfach 1, 10001 Example City\n\n")
                            : QStringLiteral("\n");
    // The labels are padded to 11 characters each, so the values line up in a font of fixed width.
    const std::pair<const char*, TextField*> lines[] = {
        {"Name       ", nameCell_.get()},
        {"Company    ", companyCell_.get()},
        {"App Name   ", appNameCell_.get()},
        {"Version #  ", versionCell_.get()},
    };
    for (const auto& [label, field] : lines)
        if (field && !field->stringValue().isEmpty())
            message += QLatin1String(label) + field->stringValue() + QLatin1Char('\n');
    return message + QLatin1Char('\n');
}

QString Suggestion::recipient()
{
    const QString configured = VDGetDefaultStringValue(QStringLiteral("SupportEmail"));
    return configured.isEmpty() ? SupportAddress : configured;
}

QString Suggestion::subject() const
{
    const QString version = Version::shared() ? Version::shared()->versionString() : QString();
    return QStringLiteral("%1 %2").arg(QCoreApplication::applicationName(), version);
}

// The text stays until the mail program took it: when it could not, it is still there to copy.
void Suggestion::nextMail(const QString& text)
{
    AppVorlanDesign* app = application();
    if (!app) return;
    // Set before the call, so that a callback run at once, before sendRichMail returns, still
    // leaves it false.
    mailing_ = true;
    // The captured Ref keeps this object alive until the answer comes, even if the shared one is
    // dropped meanwhile.
    app->sendRichMail(text, recipient(), subject(), [self = Ref<Suggestion>(this)](bool handedOver) {
        self->mailing_ = false;
        if (handedOver) self->finish();
    });
}

bool Suggestion::reallyPrintSuggestion(const QString& text)
{
    // The margins are set on a copy, which leaves the shared print settings as they were. The copy
    // is kept for later reports.
    if (!printInfo_) {
        printInfo_ = PrintInfo::sharedPrintInfo()->copy();
        printInfo_->setLeftMargin(36);
        printInfo_->setRightMargin(36);
        printInfo_->setTopMargin(36);
        printInfo_->setBottomMargin(36);
    }
    const NSSize paper = printInfo_->usablePaperSize();
    // 72 is the 36 of both sides together: a usable width of 612 gives a sheet 540 wide.
    Ref<TextView> sheet = makeRef<TextView>(NSMakeRect(36, 36, paper.width - 72, paper.height - 72));
    sheet->setString(text);
    Ref<PrintOperation> job = PrintOperation::printOperationWithView(sheet.get(), printInfo_.get());
    job->setJobTitle(localized("Quillo", "Problem Report"));
    if (job->runOperation()) return true;
    // A cancelled job is the user's own choice and shows no alert. Both cases answer false, so
    // doitNow leaves the report in the panel.
    if (!job->wasCancelled())
        NSRunAlertPanel(localized("Quillo", "Print"), job->failureReason(), localized("Quillo", "OK"));
    return false;
}

void Suggestion::finish()
{
    problemScrollText_->setString(QString());
    if (window_) window_->orderOut();
}
