/*
 * Swaps in a Qt message handler for an object's lifetime and puts the previous one back
 * afterwards. Qt takes a plain function, so the handler finds its object through a static pointer,
 * which has room for one catcher at a time.
 */
#pragma once
#include <QString>
#include <QStringList>
#include <QtGlobal>

// Collects the qWarning messages logged while it lives (and keeps them off the test output).
class WarningCatcher {
public:
    WarningCatcher() : previous_(qInstallMessageHandler(&WarningCatcher::handle)) { active() = this; }
    ~WarningCatcher()
    {
        qInstallMessageHandler(previous_);
        active() = nullptr;
    }
    const QStringList& messages() const { return messages_; }
    bool contains(const QString& text) const
    {
        for (const QString& m : messages_)
            if (m.contains(text))
                return true;
        return false;
    }

private:
    static WarningCatcher*& active()
    {
        static WarningCatcher* catcher = nullptr;
        return catcher;
    }
    static void handle(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        // Messages of other types are dropped, not forwarded to the previous handler.
        if (active() && type == QtWarningMsg)
            active()->messages_.append(message);
    }

    QtMessageHandler previous_;
    QStringList messages_;
};
