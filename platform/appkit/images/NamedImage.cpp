/*
 * Loads images on first request into a table keyed by name, null results included, so a failed
 * load is not repeated.
 */
#include "platform/appkit/images/NamedImage.h"
#include "platform/foundation/Resources.h"
#include <QHash>

QImage namedImage(const QString& name)
{
    static QHash<QString, QImage> loaded;
    auto it = loaded.find(name);
    if (it == loaded.end()) {
        QImage image(Resources::pathFor(QStringLiteral("images/") + name));
        it = loaded.insert(name, image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }
    return *it;
}
