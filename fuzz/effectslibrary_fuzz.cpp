// Feeds arbitrary bytes to the effects library as a file dropped on its panel: the first byte chooses an
// effects file or a graphic-list file, the rest is the file. What the library copies in is then used as
// the library uses it: read back, drawn as its thumbnail and titled. Damage must only refuse the drop.
#include "effects/FXManager.h"
#include "fuzz/support/GraphicUse.h"
#include "platform/appkit/images/NamedImage.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

namespace {
void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

void removeFiles(const QString& folder)
{
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        QFile::remove(folder + QLatin1Char('/') + name);
}
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = (qInstallMessageHandler(quiet), startOffscreenGui("effectslibrary_fuzz"), true);
    (void)ready;
    static QTemporaryDir* root = new QTemporaryDir();
    const QString dropped = root->filePath(QStringLiteral("dropped"));
    const QString personal = root->filePath(QStringLiteral("personal"));
    QDir().mkpath(dropped);
    QDir().mkpath(personal);
    removeFiles(dropped);
    removeFiles(personal);
    if (size < 1)
        return 0;

    const QString extension = data[0] % 2 ? FXManager::GraphicListExtension : FXManager::FileExtension;
    const QString path = dropped + QStringLiteral("/Dropped.") + extension;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return 0;
    file.write(reinterpret_cast<const char*>(data + 1), qint64(size - 1));
    file.close();

    Ref<FXManager> library = makeRef<FXManager>();
    library->setPersonalSaveDirectory(personal);
    library->setOtherFolders({});
    if (!library->copyFXFile(path))
        return 0;
    const QString stored = library->fxArray().value(0);
    const QImage thumbnail = FXManager::imageForPath(stored);
    if (thumbnail.isNull() || thumbnail == namedImage(QStringLiteral("effects.tiff")))
        __builtin_trap();  // what was taken must read back as an effect
    (void)FXManager::shortenedTitle(QFileInfo(stored).completeBaseName(), 80);
    return 0;
}
