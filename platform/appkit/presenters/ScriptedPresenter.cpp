/*
 * Queues answers through the answer methods and plays them back through the present overrides. An
 * override turns its request into a Question and passes it to take, which records it and moves the
 * front answer out of the queue. The override then returns what the answer's action gives, if it
 * holds one for that kind, or else the stored panel or code. Answers must be queued before the
 * questions come and in the same order; both lists last until reset.
 */
#include "platform/appkit/presenters/ScriptedPresenter.h"
#include "platform/appkit/events/ModalSession.h"
#include "platform/appkit/views/Window.h"
#include "platform/foundation/Exception.h"

namespace {
// There is no default case, so a compiler that checks switches over enums can point at a Kind
// added without a name. The empty string at the end is reached only by a value outside the enum.
QString kindName(ScriptedPresenter::Kind kind)
{
    switch (kind) {
    case ScriptedPresenter::Kind::Alert: return QStringLiteral("alert");
    case ScriptedPresenter::Kind::OpenPanel: return QStringLiteral("open panel");
    case ScriptedPresenter::Kind::SavePanel: return QStringLiteral("save panel");
    case ScriptedPresenter::Kind::Modal: return QStringLiteral("modal run");
    case ScriptedPresenter::Kind::PrintPanel: return QStringLiteral("print panel");
    case ScriptedPresenter::Kind::PageLayout: return QStringLiteral("page layout panel");
    case ScriptedPresenter::Kind::AccessoryPanel: return QStringLiteral("accessory panel");
    }
    return {};
}

// The answers and questions are built field by field: the aggregates hold functions and lists that most
// of them leave empty.
template <typename Answer>
Answer answerOf(ScriptedPresenter::Kind kind, int code = 0, PanelAnswer panel = {})
{
    // The answer type is a template parameter because ScriptedPresenter::Answer is private: a free
    // function cannot name it, but the members that call this one can pass it in.
    Answer answer{};
    answer.kind = kind;
    answer.code = code;
    answer.panel = std::move(panel);
    return answer;
}

// Sets only what every kind of question has. The presenter fills in the rest before take, because
// take stores a copy and later changes to the question would not reach questions().
ScriptedPresenter::Question asked(ScriptedPresenter::Kind kind, const QString& title)
{
    ScriptedPresenter::Question question{};
    question.kind = kind;
    question.title = title;
    return question;
}
}

// The code is not checked here, since the alert's buttons are not known yet; presentAlert compares
// it with the request when the alert comes.
void ScriptedPresenter::answerAlert(int code)
{
    answers_.push_back(answerOf<Answer>(Kind::Alert, code));
}

void ScriptedPresenter::answerOpenPanel(const QStringList& paths)
{
    answers_.push_back(answerOf<Answer>(Kind::OpenPanel, 0, PanelAnswer::chose(paths)));
}

void ScriptedPresenter::answerSavePanel(const QString& path)
{
    answers_.push_back(answerOf<Answer>(Kind::SavePanel, 0, PanelAnswer::chose({path})));
}

void ScriptedPresenter::answerOpenPanel(std::function<PanelAnswer(const OpenPanelRequest&)> action)
{
    // The panel stays at its default here: presentOpenPanel looks at openAction first and reads
    // the panel only when there is none.
    Answer answer = answerOf<Answer>(Kind::OpenPanel);
    answer.openAction = std::move(action);
    answers_.push_back(std::move(answer));
}

void ScriptedPresenter::answerSavePanel(std::function<PanelAnswer(const SavePanelRequest&)> action)
{
    Answer answer = answerOf<Answer>(Kind::SavePanel);
    answer.saveAction = std::move(action);
    answers_.push_back(std::move(answer));
}

void ScriptedPresenter::answerPrintPanel(const PrintPanelAnswer& given)
{
    // The answer is captured by value, so the caller's object may be gone by the time the panel is
    // asked for.
    answerPrintPanel([given](const PrintPanelRequest&) { return given; });
}

void ScriptedPresenter::answerPrintPanel(std::function<PrintPanelAnswer(const PrintPanelRequest&)> action)
{
    Answer answer = answerOf<Answer>(Kind::PrintPanel);
    answer.printAction = std::move(action);
    answers_.push_back(std::move(answer));
}

void ScriptedPresenter::answerPageLayout(std::function<int(const PageLayoutRequest&)> action)
{
    Answer answer = answerOf<Answer>(Kind::PageLayout);
    answer.layoutAction = std::move(action);
    answers_.push_back(std::move(answer));
}

void ScriptedPresenter::answerAccessoryPanel(bool ok)
{
    // presentAccessoryPanel turns the code back into a bool by comparing it with 1.
    answers_.push_back(answerOf<Answer>(Kind::AccessoryPanel, ok ? 1 : 0));
}

// Works for each panel kind because no action is set: open and save panels return the cancelled
// panel stored here, the print panel makes its own cancelled answer, and the page layout and
// accessory panels answer 0 and false.
void ScriptedPresenter::cancelPanel(Kind kind)
{
    answers_.push_back(answerOf<Answer>(kind, 0, PanelAnswer::cancelled()));
}

void ScriptedPresenter::answerModal(int code)
{
    answers_.push_back(answerOf<Answer>(Kind::Modal, code));
}

void ScriptedPresenter::answerModal(std::function<void(Window*)> action)
{
    // This code is not what the caller gets: with an action set, presentModal returns the result
    // of the session instead.
    Answer answer = answerOf<Answer>(Kind::Modal, NSRunContinuesResponse);
    answer.action = std::move(action);
    answers_.push_back(std::move(answer));
}

// Drops answers still waiting as well as the recorded questions, so read unusedAnswers() and
// questions() before calling it.
void ScriptedPresenter::reset()
{
    answers_.clear();
    questions_.clear();
}

ScriptedPresenter::Answer ScriptedPresenter::take(const Question& question)
{
    // Recorded before the check, so a question that raises still shows up in questions().
    questions_.push_back(question);
    // Only the front answer counts. With an alert and then a save panel scripted, a save panel
    // asked for first raises, although its answer is second in the queue; the alert's answer stays
    // where it was.
    if (answers_.empty() || answers_.front().kind != question.kind) {
        QString expected = answers_.empty() ? QStringLiteral("nothing") : kindName(answers_.front().kind);
        Exception::raise(Exception::InternalInconsistency,
                         QStringLiteral("Unscripted %1 \"%2\" (%3); the script holds %4")
                             .arg(kindName(question.kind), question.title, question.message, expected));
    }
    // The answer leaves the queue before its action runs, so an action that brings up another
    // panel is served by the next answer.
    Answer answer = std::move(answers_.front());
    answers_.pop_front();
    return answer;
}

int ScriptedPresenter::presentAlert(const AlertRequest& r)
{
    Question q = asked(Kind::Alert, r.title);
    q.message = r.message;
    // Empty titles are kept, so the list has three entries and the index tells which button is
    // meant.
    q.buttons = {r.defaultButton, r.alternateButton, r.otherButton};
    int code = take(q).code;
    // The default button counts as present whatever its title; the other two need one.
    // NSAlertOtherReturn for an alert with an empty otherButton therefore raises, and by then the
    // answer has been used up.
    bool offered = code == NSAlertDefaultReturn || (code == NSAlertAlternateReturn && !r.alternateButton.isEmpty())
        || (code == NSAlertOtherReturn && !r.otherButton.isEmpty());
    if (!offered)
        Exception::raise(Exception::InvalidArgument,
                         QStringLiteral("Scripted answer %1 names a button the alert \"%2\" does not have").arg(code).arg(r.title));
    return code;
}

PanelAnswer ScriptedPresenter::presentOpenPanel(const OpenPanelRequest& r)
{
    Question q = asked(Kind::OpenPanel, r.title);
    q.directory = r.directory;
    q.fileTypes = r.allowedFileTypes;
    q.hadAccessory = r.accessory != nullptr;
    Answer answer = take(q);
    return answer.openAction ? answer.openAction(r) : answer.panel;
}

PanelAnswer ScriptedPresenter::presentSavePanel(const SavePanelRequest& r)
{
    Question q = asked(Kind::SavePanel, r.title);
    q.directory = r.directory;
    q.file = r.file;
    q.fileTypes = {r.effectiveFileType()};
    q.hadAccessory = r.accessory != nullptr;
    Answer answer = take(q);
    return answer.saveAction ? answer.saveAction(r) : answer.panel;
}

PrintPanelAnswer ScriptedPresenter::presentPrintPanel(const PrintPanelRequest& r)
{
    Question q = asked(Kind::PrintPanel, r.title);
    q.message = r.message;
    q.directory = r.directory;
    q.file = r.file;
    q.hadAccessory = r.accessory != nullptr;
    q.printers = r.printers;
    Answer answer = take(q);
    // Both answerPrintPanel overloads store an action, so an answer without one comes from
    // cancelPanel.
    return answer.printAction ? answer.printAction(r) : PrintPanelAnswer::cancelled();
}

int ScriptedPresenter::presentPageLayout(const PageLayoutRequest& r)
{
    Question q = asked(Kind::PageLayout, r.title);
    q.hadAccessory = r.accessory != nullptr;
    Answer answer = take(q);
    return answer.layoutAction ? answer.layoutAction(r) : 0;
}

bool ScriptedPresenter::presentAccessoryPanel(const QString& title, QWidget* accessory)
{
    Question q = asked(Kind::AccessoryPanel, title);
    q.hadAccessory = accessory != nullptr;
    return take(q).code == 1;
}

int ScriptedPresenter::presentModal(Window* window)
{
    Question q = asked(Kind::Modal, window ? window->title() : QString());
    Answer answer = take(q);
    // A plain code is returned at once, without starting a modal session for the window.
    if (!answer.action) return answer.code;
    // The lambda refers to the local answer, which stays alive because this call returns only
    // after the run has ended.
    return runSessionUntilStopped(window, [&] { answer.action(window); });
}
