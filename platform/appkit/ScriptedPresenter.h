#pragma once
#include "platform/appkit/Presenter.h"
#include <deque>
#include <functional>
#include <vector>

// The presenter of tests: it answers from a queue of scripted answers, in order, and remembers every
// question. A question without a scripted answer of its kind raises an exception, so a test fails
// instead of waiting for a dialog nobody will close.
class ScriptedPresenter : public Presenter {
public:
    enum class Kind { Alert, OpenPanel, SavePanel, Modal };

    struct Question {
        Kind kind;
        QString title;
        QString message;
        QStringList buttons;   // default, alternate and other, as given
        QString directory;
        QString file;
        QStringList fileTypes;
        bool hadAccessory = false;
    };

    void answerAlert(int code);
    void answerOpenPanel(const QStringList& paths);
    void answerSavePanel(const QString& path);
    void cancelPanel(Kind kind);
    void answerModal(int code);
    // Runs `action` with the window once its modal session has begun; the action (or the events it
    // schedules) must stop the run.
    void answerModal(std::function<void(Window*)> action);

    const std::vector<Question>& questions() const { return questions_; }
    size_t unusedAnswers() const { return answers_.size(); }
    void reset();

protected:
    int presentAlert(const AlertRequest& request) override;
    PanelAnswer presentOpenPanel(const OpenPanelRequest& request) override;
    PanelAnswer presentSavePanel(const SavePanelRequest& request) override;
    int presentModal(Window* window) override;

private:
    struct Answer {
        Kind kind;
        int code = 0;
        PanelAnswer panel;
        std::function<void(Window*)> action;
    };
    Answer take(const Question& question);

    std::deque<Answer> answers_;
    std::vector<Question> questions_;
};
