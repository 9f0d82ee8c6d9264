#pragma once
#include "platform/foundation/Ref.h"
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

class Object;

// How a file enters the program: an opener per file extension, whatever the case of its letters. The
// application sets the openers of its documents; the subsystems that read other kinds (graphic lists,
// patterns, the earlier product's text effects) add theirs at start-up, and the page subsystem sets the
// fallback that places any other file on the front page.
class FileOpeners {
public:
    // Opens the file and answers the object that now shows it (a document, an editor), or null.
    using Opener = std::function<Ref<Object>(const QString& path)>;

    void setOpener(const QString& extension, Opener opener);
    void setFallback(Opener opener) { fallback_ = std::move(opener); }
    // The opener of the extension, else the fallback; null when there is neither.
    const Opener* openerFor(const QString& extension) const;
    bool hasOpener(const QString& extension) const;
    // The extensions as they were registered.
    QStringList extensions() const;

    // The extension of the path's last component (a package folder's too, with or without a final
    // slash); empty when the name has no dot.
    static QString extensionOf(const QString& path);

private:
    struct Registered {
        QString extension;
        Opener opener;
    };
    QHash<QString, Registered> openers_;  // by the extension in lower case
    Opener fallback_;
};
