/*
 * Keeps named pasteboards, each a list of types with data that is stored or asked of an owner on
 * demand, and translates type names to MIME names and back. Declaring types starts new contents,
 * and data can be set just for types that are held. The general pasteboard is also bridged to the
 * system clipboard: declareTypes offers its contents there, and reads go to the clipboard once
 * something else is on it. Drags come in through readFromMimeData, which replaces the contents
 * with what the MIME data holds.
 */
#include "platform/appkit/pasteboard/Pasteboard.h"
#include "platform/appkit/pasteboard/PasteboardMimeData.h"
#include "platform/appkit/pasteboard/PasteboardOwner.h"
#include "platform/appkit/Color.h"
#include "platform/appkit/pasteboard/ColorPasteboard.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/NextStepEncoding.h"
#include <QColor>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>
#include <map>

QUILLO_DEFINE_ABSTRACT_CLASS(Pasteboard, Object)

namespace {
const QString privatePrefix = QStringLiteral("application/x-quillo-");

std::map<QString, Ref<Pasteboard>>& pasteboards()
{
    // The map is never destroyed, because a PasteboardOwner destroyed late in the run still walks
    // it through ownerGone.
    static auto* boards = new std::map<QString, Ref<Pasteboard>>();  // for the whole run
    return *boards;
}

const QHash<QString, QString>& standardMimeTypes()
{
    // The table is read in both directions, so two types must not share a MIME name, or the way
    // back would be ambiguous.
    static const QHash<QString, QString> types = {
        {NSStringPboardType, QStringLiteral("text/plain")},
        {NSRTFPboardType, QStringLiteral("text/rtf")},
        {NSTabularTextPboardType, QStringLiteral("text/tab-separated-values")},
        {NSTIFFPboardType, QStringLiteral("image/tiff")},
        {NSPostScriptPboardType, QStringLiteral("application/postscript")},
        {NSFilenamesPboardType, QStringLiteral("text/uri-list")},
        {NSColorPboardType, QStringLiteral("application/x-color")},
    };
    return types;
}

// Private types seen in this process, by their MIME name, so that names read back from the clipboard
// become the types the program declared.
QHash<QString, QString>& privateTypesByMime()
{
    static QHash<QString, QString> types;
    return types;
}

QString sanitised(const QString& type)
{
    QString out;
    // Lower case is needed because typeForMimeType lowers a name before looking it up; "My Type_1"
    // becomes "my-type-1".
    for (QChar c : type.toLower()) {
        bool keep = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            || c == QLatin1Char('.') || c == QLatin1Char('-') || c == QLatin1Char('+');
        out += keep ? c : QLatin1Char('-');
    }
    return out;
}

QClipboard* systemClipboard()
{
    // There is no clipboard to ask for before the application object exists.
    return qGuiApp ? QGuiApplication::clipboard() : nullptr;
}
}

PasteboardOwner::~PasteboardOwner()
{
    // Pasteboards hold their owner as a plain pointer, so it has to be cleared here or a later
    // request for data would call a destroyed object.
    Pasteboard::ownerGone(this);
}

Pasteboard* Pasteboard::named(const QString& name)
{
    auto& boards = pasteboards();
    auto it = boards.find(name);
    if (it != boards.end()) return it->second.get();
    Ref<Pasteboard> board(new Pasteboard(name));
    boards.emplace(name, board);
    if (board->isGeneral()) {
        // Bridging is decided once, when the general pasteboard is first asked for; without a
        // clipboard at that moment it stays local.
        if (QClipboard* clipboard = systemClipboard()) {
            board->bridged_ = true;
            // The plain pointer is enough for the connection, as a pasteboard stays in the map
            // once it is made.
            Pasteboard* raw = board.get();
            QObject::connect(clipboard, &QClipboard::dataChanged, clipboard, [raw] { raw->systemClipboardChanged(); });
        }
    }
    return board.get();
}

Pasteboard* Pasteboard::general()
{
    return named(NSGeneralPboard);
}

Pasteboard* Pasteboard::drag()
{
    return named(NSDragPboard);
}

void Pasteboard::ownerGone(PasteboardOwner* owner)
{
    for (auto& [name, board] : pasteboards())
        if (board->owner_ == owner) board->owner_ = nullptr;
}

int Pasteboard::declareTypes(const QStringList& types, PasteboardOwner* owner)
{
    // The former owner is told only after the new types and owner are in place, so its callback
    // sees the new contents. Declaring again with the same owner tells nobody.
    PasteboardOwner* previous = owner_;
    types_.clear();
    data_.clear();
    asked_.clear();
    owner_ = owner;
    ++changeCount_;
    addTypes(types, owner);
    if (previous && previous != owner) previous->pasteboardChangedOwner(this);
    // The offer comes after the count is raised, because makeMimeData hands the current count to
    // the object it creates.
    if (bridged_) offerToSystemClipboard();
    return changeCount_;
}

int Pasteboard::addTypes(const QStringList& types, PasteboardOwner* owner)
{
    for (const QString& type : types) {
        if (type.isEmpty() || types_.contains(type)) continue;
        types_ << type;
        // Called for its side effect: a private type is recorded under its MIME name, so that the
        // name can be turned back later.
        mimeTypeForType(type);
    }
    // A null owner leaves the present one in charge.
    if (owner) owner_ = owner;
    return changeCount_;
}

bool Pasteboard::setData(const QByteArray& data, const QString& type)
{
    // Data for a type that was not declared is refused, and false tells the caller so.
    if (!holdsType(type)) return false;
    data_.insert(type, data);
    return true;
}

bool Pasteboard::setString(const QString& string, const QString& type)
{
    return setData(string.toUtf8(), type);
}

bool Pasteboard::setPropertyList(const QStringList& list, const QString& type)
{
    return setData(list.join(QLatin1Char('\n')).toUtf8(), type);
}

// Data read from outside names a private type it has not seen in this run by its MIME name; asked for
// by the type's own name, the entry takes that name.
bool Pasteboard::holdsType(const QString& type)
{
    if (types_.contains(type)) return true;
    QString mime = mimeTypeForType(type);
    qsizetype index = types_.indexOf(mime);
    // A type that is its own MIME name has no second spelling to look for.
    if (index < 0 || mime == type) return false;
    // The entry is renamed in place, which keeps its position, and any data moves to the new key
    // with it.
    types_[index] = type;
    if (data_.contains(mime)) data_.insert(type, data_.take(mime));
    return true;
}

QByteArray Pasteboard::dataForType(const QString& type)
{
    if (readsSystemClipboard()) return systemClipboardData(type);
    if (!holdsType(type)) return {};
    auto it = data_.constFind(type);
    if (it != data_.constEnd()) return it.value();
    if (owner_ && !asked_.contains(type)) {
        // The type is marked before the owner is called, so an owner that reads the same type
        // while providing it does not recurse. One that supplies nothing is not asked again until
        // types are next declared.
        asked_.insert(type);
        owner_->provideData(this, type);
    }
    // The owner answers through setData, so the result is looked up again; it is empty if nothing
    // came.
    return data_.value(type);
}

QString Pasteboard::stringForType(const QString& type)
{
    return QString::fromUtf8(dataForType(type));
}

QStringList Pasteboard::propertyListForType(const QString& type)
{
    QString text = stringForType(type);
    // Empty lines are skipped, so "a", an empty line and "b" give two entries.
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QStringList Pasteboard::types()
{
    return readsSystemClipboard() ? systemClipboardTypes() : types_;
}

QString Pasteboard::availableTypeFromArray(const QStringList& wanted)
{
    if (!readsSystemClipboard()) {
        // The caller's order decides, not the order in which the types were declared.
        for (const QString& type : wanted)
            if (holdsType(type)) return type;
        return {};
    }
    // The list is taken before mimeTypeForType can record a wanted private type, so such a type
    // may still appear under its MIME name; hence both spellings are compared.
    QStringList held = systemClipboardTypes();
    for (const QString& type : wanted)
        if (held.contains(type) || held.contains(mimeTypeForType(type))) return type;
    return {};
}

int Pasteboard::changeCount()
{
    return changeCount_;
}

QString Pasteboard::mimeTypeForType(const QString& type)
{
    auto standard = standardMimeTypes().constFind(type);
    if (standard != standardMimeTypes().constEnd()) return standard.value();
    // A name with a slash and no space passes through unchanged, while "My Type" goes on to become
    // "application/x-quillo-my-type".
    if (type.contains(QLatin1Char('/')) && !type.contains(QLatin1Char(' '))) return type;  // already a MIME name
    QString mime = privatePrefix + sanitised(type);
    privateTypesByMime().insert(mime, type);
    return mime;
}

QString Pasteboard::typeForMimeType(const QString& mimeType)
{
    // Parameters are cut off first, so "text/plain;charset=utf-8" is found as "text/plain". A name
    // that is not known comes back in this bare form.
    QString mime = mimeType.section(QLatin1Char(';'), 0, 0).trimmed().toLower();
    for (auto it = standardMimeTypes().constBegin(); it != standardMimeTypes().constEnd(); ++it)
        if (it.value() == mime) return it.key();
    return privateTypesByMime().value(mime, mime);
}

bool Pasteboard::knowsMimeType(const QString& mimeType)
{
    // Picture types the program reads under their MIME names.
    static const QStringList pictureTypes{QStringLiteral("image/png"), QStringLiteral("image/jpeg")};
    const QString mime = mimeType.section(QLatin1Char(';'), 0, 0).trimmed().toLower();
    // A name counts as known when translating it changes it, so a private type not yet seen in
    // this process does not count.
    return typeForMimeType(mime) != mime || pictureTypes.contains(mime);
}

QMimeData* Pasteboard::makeMimeData()
{
    return new PasteboardMimeData(this, changeCount_);
}

// A browser's link drag: Mozilla's "text/x-moz-url" (UTF-16 lines of address and title), else the first
// address of the URI list that is no local file.
void Pasteboard::addWebLink(const QMimeData* mime, QStringList& types, QHash<QString, QByteArray>& data)
{
    if (types.contains(WebURLPboardType)) return;
    QString url, title;
    const QByteArray moz = mime->data(QStringLiteral("text/x-moz-url"));
    // An odd number of bytes cannot be whole UTF-16 units, so such data is ignored and the URI
    // list is tried.
    if (!moz.isEmpty() && moz.size() % 2 == 0) {
        const QString lines = QString::fromUtf16(reinterpret_cast<const char16_t*>(moz.constData()), moz.size() / 2);
        url = lines.section(QLatin1Char('\n'), 0, 0).trimmed();
        title = lines.section(QLatin1Char('\n'), 1, 1).trimmed();
    }
    if (url.isEmpty())
        for (const QUrl& candidate : mime->urls())
            if (!candidate.isLocalFile() && candidate.isValid()) {
                // The encoded address is plain ASCII, so reading it as Latin-1 loses nothing.
                url = QString::fromLatin1(candidate.toEncoded());
                break;
            }
    if (url.isEmpty()) return;
    types << WebURLPboardType;
    data.insert(WebURLPboardType, NextStepEncoding::encode(url));
    if (title.isEmpty()) return;
    types << WebURLTitlePboardType;
    data.insert(WebURLTitlePboardType, NextStepEncoding::encode(title));
}

void Pasteboard::readFromMimeData(const QMimeData* mime)
{
    if (!mime) return;
    // Reading our own current data back would end in declareTypes, which drops the owner and with
    // it the data not yet provided.
    if (auto own = qobject_cast<const PasteboardMimeData*>(mime); own && own->pasteboard() == this && own->isCurrent())
        return;  // our own drag: the data is still here, made on request
    QStringList types;
    QHash<QString, QByteArray> data;
    for (const QString& format : mime->formats()) {
        QString type = typeForMimeType(format);
        // Several formats can translate to one type; the first one listed supplies the data.
        if (types.contains(type)) continue;
        types << type;
        if (type == NSFilenamesPboardType) {
            QStringList paths;
            for (const QUrl& url : mime->urls())
                if (url.isLocalFile()) paths << url.toLocalFile();
            data.insert(type, paths.join(QLatin1Char('\n')).toUtf8());
        } else if (type == NSStringPboardType) {
            data.insert(type, mime->text().toUtf8());
        } else if (type == NSColorPboardType) {
            // The Qt colour is stored as an archived Color, the form that colorFromPasteboard
            // decodes.
            Ref<Color> color = ColorPasteboard::colorFromQColor(qvariant_cast<QColor>(mime->colorData()));
            if (color)
                data.insert(type, Archiver::archivedDataWithRootObject(color.get()));
            else
                types.removeLast();
        } else {
            data.insert(type, mime->data(format));
        }
    }
    addWebLink(mime, types, data);
    // With no owner given, the former one is told and released. The data is assigned afterwards
    // because declareTypes clears it.
    declareTypes(types, nullptr);
    data_ = data;
}

// The general pasteboard reads the system clipboard whenever another program owns it.
bool Pasteboard::readsSystemClipboard() const
{
    if (!bridged_) return false;
    QClipboard* clipboard = systemClipboard();
    // Ownership is judged by identity: the clipboard is ours as long as it holds the very object
    // last offered. With nothing offered, whatever it holds counts as foreign.
    return clipboard && clipboard->mimeData() && clipboard->mimeData() != offered_.data();
}

void Pasteboard::offerToSystemClipboard()
{
    QClipboard* clipboard = systemClipboard();
    if (!clipboard) return;
    QMimeData* mime = makeMimeData();
    // Recorded before the clipboard is set, since the change signal may arrive during that call
    // and our own offer would then look foreign.
    offered_ = mime;
    clipboard->setMimeData(mime);
}

void Pasteboard::systemClipboardChanged()
{
    if (readsSystemClipboard()) {
        // Our own offers do not reach this point, as declareTypes has already counted them.
        ++changeCount_;
        offered_ = nullptr;
    }
}

QStringList Pasteboard::systemClipboardTypes() const
{
    QStringList types;
    // Callers must have checked readsSystemClipboard first, as neither the clipboard nor its data
    // is tested for null here.
    const QMimeData* mime = systemClipboard()->mimeData();
    for (const QString& format : mime->formats()) {
        QString type = typeForMimeType(format);
        if (!types.contains(type)) types << type;
    }
    return types;
}

QByteArray Pasteboard::systemClipboardData(const QString& type) const
{
    const QMimeData* mime = systemClipboard()->mimeData();
    if (type == NSStringPboardType) return mime->hasText() ? mime->text().toUtf8() : QByteArray();
    if (type == NSFilenamesPboardType) {
        QStringList paths;
        for (const QUrl& url : mime->urls())
            if (url.isLocalFile()) paths << url.toLocalFile();
        // One path to a line, the form that propertyListForType splits again; addresses that are
        // not local files are left out.
        return paths.join(QLatin1Char('\n')).toUtf8();
    }
    return mime->data(mimeTypeForType(type));
}
