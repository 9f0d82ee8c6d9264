/*
 * Stands in for dialogs by matching questions against a queue of prepared answers. The answer
 * methods append to the queue; the present methods describe their request as a Question and pass
 * it to take(), which records it and removes the front answer. Order matters across kinds: an
 * alert answer queued behind a panel answer is not reached until the panel has been asked for.
 */
#include "platform/appkit/ScriptedPresenter.h"
#include "platform/appkit/ModalSession.h"
#include "platform/appkit/Window.h"
#include "platform/foundation/Exception.h"

namespace {
QString kindName(ScriptedPresenter::Kind kind)
{
    switch (kind) {
    case ScriptedPresenter::Kind::Alert: return QStringLiteral("alert");
    case ScriptedPresenter::Kind::OpenPanel: return QStringLiteral("open panel");
    case ScriptedPresenter::Kind::SavePanel: return QStringLiteral("save panel");
    case ScriptedPresenter::Kind::Modal: return QStringLiteral("modal run");
    }
    return {};
}
}

void ScriptedPresenter::answerAlert(int code)
{
    answers_.push_back({Kind::Alert, code, {}, {}});
}

void ScriptedPresenter::answerOpenPanel(const QStringList& paths)
{
    answers_.push_back({Kind::OpenPanel, 0, PanelAnswer::chose(paths), {}});
}

void ScriptedPresenter::answerSavePanel(const QString& path)
{
    answers_.push_back({Kind::SavePanel, 0, PanelAnswer::chose({path}), {}});
}

void ScriptedPresenter::cancelPanel(Kind kind)
{
    answers_.push_back({kind, 0, PanelAnswer::cancelled(), {}});
}

void ScriptedPresenter::answerModal(int code)
{
    answers_.push_back({Kind::Modal, code, {}, {}});
}

void ScriptedPresenter::answerModal(std::function<void(Window*)> action)
{
    // The code is returned only if the action is empty, since presentModal tries the action first.
    answers_.push_back({Kind::Modal, NSRunContinuesResponse, {}, std::move(action)});
}

void ScriptedPresenter::reset()
{
    answers_.clear();
    questions_.clear();
}

ScriptedPresenter::Answer ScriptedPresenter::take(const Question& question)
{
    // Recorded before the check, so a question that raises can still be found in questions().
    questions_.push_back(question);
    // Only the front answer is considered. On a mismatch it stays in the queue, and the message
    // names its kind.
    if (answers_.empty() || answers_.front().kind != question.kind) {
        QString expected = answers_.empty() ? QStringLiteral("nothing") : kindName(answers_.front().kind);
        Exception::raise(Exception::InternalInconsistency,
                         QStringLiteral("Unscripted %1 \"%2\" (%3); the script holds %4")
                             .arg(kindName(question.kind), question.title, question.message, expected));
    }
    Answer answer = std::move(answers_.front());
    answers_.pop_front();
    return answer;
}

int ScriptedPresenter::presentAlert(const AlertRequest& r)
{
    Question q{Kind::Alert, r.title, r.message, {r.defaultButton, r.alternateButton, r.otherButton}, {}, {}, {}, false};
    int code = take(q).code;
    // The default button can always be chosen; the other two only if the request gave them a
    // label. With an empty alternateButton, a scripted NSAlertAlternateReturn raises. The answer
    // has been used up by then.
    bool offered = code == NSAlertDefaultReturn || (code == NSAlertAlternateReturn && !r.alternateButton.isEmpty())
        || (code == NSAlertOtherReturn && !r.otherButton.isEmpty());
    if (!offered)
        Exception::raise(Exception::InvalidArgument,
                         QStringLiteral("Scripted answer %1 names a button the alert \"%2\" does not have").arg(code).arg(r.title));
    return code;
}

PanelAnswer ScriptedPresenter::presentOpenPanel(const OpenPanelRequest& r)
{
    Question q{Kind::OpenPanel, r.title, {}, {}, r.directory, {}, r.allowedFileTypes, r.accessory != nullptr};
    return take(q).panel;
}

PanelAnswer ScriptedPresenter::presentSavePanel(const SavePanelRequest& r)
{
    // The file types hold one entry here, an empty string when the request requires no type.
    Question q{Kind::SavePanel, r.title, {}, {}, r.directory, r.file, {r.requiredFileType}, r.accessory != nullptr};
    return take(q).panel;
}

int ScriptedPresenter::presentModal(Window* window)
{
    Question q{Kind::Modal, window ? window->title() : QString(), {}, {}, {}, {}, {}, false};
    Answer answer = take(q);
    // A scripted code is returned at once, without running a session; only an action needs a real
    // one.
    if (!answer.action) return answer.code;
    // The lambda refers to this call's locals, so it must not be run after the session returns.
    return runSessionUntilStopped(window, [&] { answer.action(window); });
}
