/*
 * Resolves paths named by documents against the folders of the innermost scope on the current
 * thread. Scopes form a stack linked through outer_, so they must end in reverse order of
 * creation.
 */
#include "platform/foundation/NamedFileFolders.h"
#include <QDir>
#include <QFileInfo>

namespace {

thread_local const NamedFileFolders::Scope* innermost = nullptr;

} // namespace

NamedFileFolders::Scope::Scope(QStringList folders) : folders_(std::move(folders)), outer_(innermost)
{
    innermost = this;
}

NamedFileFolders::Scope::Scope(AnywhereTag) : anywhere_(true), outer_(innermost)
{
    innermost = this;
}

NamedFileFolders::Scope::~Scope()
{
    innermost = outer_;
}

QString NamedFileFolders::resolve(const QString& namedPath)
{
    if (!innermost || innermost->anywhere_)
        return namedPath;
    if (innermost->folders_.isEmpty() || namedPath.isEmpty())
        return {};
    // The canonical path has links and ".." resolved, and is empty when the file does not exist.
    const QString file = QFileInfo(QDir(innermost->folders_.front()).absoluteFilePath(namedPath)).canonicalFilePath();
    if (file.isEmpty())
        return {};
    for (const QString& folder : innermost->folders_) {
        const QString root = QFileInfo(folder).canonicalFilePath();
        // The added slash keeps /a/doc from matching /a/document/x.
        if (!root.isEmpty() && file.startsWith(root + QLatin1Char('/')))
            return file;
    }
    return {};
}
