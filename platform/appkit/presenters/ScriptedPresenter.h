#pragma once
#include "platform/appkit/presenters/Presenter.h"
#include <deque>
#include <functional>
#include <vector>

// The presenter of tests: it answers from a queue of scripted answers, in order, and remembers every
// question. A question without a scripted answer of its kind raises an exception, so a test fails
// instead of waiting for a dialog nobody will close.
class ScriptedPresenter : public Presenter {
public:
    enum class Kind { Alert, OpenPanel, SavePanel, Modal, PrintPanel, PageLayout, AccessoryPanel };

    struct Question {
        Kind kind;
        QString title;
        QString message;
        QStringList buttons;   // default, alternate and other, as given
        QString directory;
        QString file;
        QStringList fileTypes;
        bool hadAccessory = false;
        QStringList printers;  // of a print panel
    };

    void answerAlert(int code);
    void answerOpenPanel(const QStringList& paths);
    void answerOpenPanel(std::function<PanelAnswer(const OpenPanelRequest&)> action);
    void answerSavePanel(const QString& path);
    // Answers with what the action gives; the action may work the request's accessory first.
    void answerSavePanel(std::function<PanelAnswer(const SavePanelRequest&)> action);
    void answerPrintPanel(const PrintPanelAnswer& answer);
    void answerPrintPanel(std::function<PrintPanelAnswer(const PrintPanelRequest&)> action);
    // The action may change the paper and press the accessory's buttons; it answers 1 (OK) or 0.
    void answerPageLayout(std::function<int(const PageLayoutRequest&)> action);
    void answerAccessoryPanel(bool ok);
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
    PrintPanelAnswer presentPrintPanel(const PrintPanelRequest& request) override;
    int presentPageLayout(const PageLayoutRequest& request) override;
    bool presentAccessoryPanel(const QString& title, QWidget* accessory) override;

private:
    struct Answer {
        Kind kind;
        int code = 0;
        PanelAnswer panel;
        std::function<void(Window*)> action;
        std::function<PanelAnswer(const SavePanelRequest&)> saveAction;
        std::function<PanelAnswer(const OpenPanelRequest&)> openAction;
        std::function<PrintPanelAnswer(const PrintPanelRequest&)> printAction;
        std::function<int(const PageLayoutRequest&)> layoutAction;
    };
    Answer take(const Question& question);

    std::deque<Answer> answers_;
    std::vector<Question> questions_;
};
