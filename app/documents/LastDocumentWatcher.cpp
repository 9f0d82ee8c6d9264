/*
 * Watches the events of the whole application for top-level windows being hidden and, one turn of
 * the event loop later, decides whether the program should end. The decision is put off by a zero
 * timer, and it goes through the application's terminate().
 */
#include "app/documents/LastDocumentWatcher.h"
#include "app/AppDelegateQuillo.h"
#include "app/AppGravix.h"
#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>

LastDocumentWatcher::LastDocumentWatcher(AppGravix& app) : app_(app)
{
    if (auto gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        gui->setQuitOnLastWindowClosed(false);
        gui->installEventFilter(this);
    }
}

bool LastDocumentWatcher::eventFilter(QObject* watched, QEvent* event)
{
    auto widget = qobject_cast<QWidget*>(watched);
    // The flag folds hides together: three windows hidden in one step queue a single check.
    if (event->type() == QEvent::Hide && widget && widget->isWindow() && !checkPending_) {
        checkPending_ = true;
        QTimer::singleShot(0, this, [this] {
            checkPending_ = false;
            quitWhenNoDocumentIsLeft();
        });
    }
    // False lets the event go on to its receiver.
    return false;
}

void LastDocumentWatcher::quitWhenNoDocumentIsLeft()
{
    AppDelegateQuillo* delegate = app_.quilloDelegate();
    if (!delegate || !delegate->hasLaunched() || app_.isTerminating()) return;
    if (app_.layoutCount() > 0 || app_.modalWindow()) return;
    app_.terminate();
}
