#pragma once
#include "platform/foundation/Object.h"
#include <QByteArray>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QStringList>

class PasteboardOwner;
class QMimeData;

// The platform's pasteboard names and standard types.
inline const QString NSGeneralPboard = QStringLiteral("NSGeneralPboard");
inline const QString NSDragPboard = QStringLiteral("NSDragPboard");
inline const QString NSFindPboard = QStringLiteral("NSFindPboard");
inline const QString NSFontPboard = QStringLiteral("NSFontPboard");
inline const QString NSRulerPboard = QStringLiteral("NSRulerPboard");
inline const QString NSStringPboardType = QStringLiteral("NSStringPboardType");
inline const QString NSRTFPboardType = QStringLiteral("NSRTFPboardType");
inline const QString NSTabularTextPboardType = QStringLiteral("NSTabularTextPboardType");
inline const QString NSTIFFPboardType = QStringLiteral("NSTIFFPboardType");
inline const QString NSPostScriptPboardType = QStringLiteral("NSPostScriptPboardType");
inline const QString NSFilenamesPboardType = QStringLiteral("NSFilenamesPboardType");
inline const QString NSColorPboardType = QStringLiteral("NSColorPboardType");
inline const QString NSFontPboardType = QStringLiteral("NSFontPboardType");
inline const QString NSRulerPboardType = QStringLiteral("NSRulerPboardType");
// A web link dragged from a browser: its address and its descriptive title, each as text in the
// platform's own character set.
inline const QString WebURLPboardType = QStringLiteral("WebStep Universal Resource Identifier 1.0");
inline const QString WebURLTitlePboardType = QStringLiteral("WebStep URI Descriptive Title 1.0");

// A pasteboard: an ordered list of declared types, the data put for each, and the owner that makes the
// rest on request. Its change count moves on every declaration. The general pasteboard is the system
// clipboard: what the program declares there is offered to other programs under MIME names, made only
// when one asks, and what others copy reads back through the same names.
class Pasteboard : public Object {
    QUILLO_CLASS(Pasteboard)
public:
    static Pasteboard* general();
    static Pasteboard* named(const QString& name);
    static Pasteboard* drag();

    const QString& name() const { return name_; }

    // Declares the types, in order of preference, and their owner; answers the new change count.
    int declareTypes(const QStringList& types, PasteboardOwner* owner);
    int addTypes(const QStringList& types, PasteboardOwner* owner);
    bool setData(const QByteArray& data, const QString& type);
    bool setString(const QString& string, const QString& type);
    // A list of strings (file names) in the platform's property-list manner.
    bool setPropertyList(const QStringList& list, const QString& type);

    QByteArray dataForType(const QString& type);
    QString stringForType(const QString& type);
    QStringList propertyListForType(const QString& type);
    QStringList types();
    // The first type of the list that the pasteboard holds; empty when none.
    QString availableTypeFromArray(const QStringList& wanted);
    int changeCount();

    // Names of the types outside the program.
    static QString mimeTypeForType(const QString& type);
    static QString typeForMimeType(const QString& mimeType);
    // Whether the MIME name stands for a type the program knows (a standard one, a private one seen, or
    // a picture type it reads by its MIME name).
    static bool knowsMimeType(const QString& mimeType);
    // Mime data that stands for the current contents and asks for the data only when read (drags).
    QMimeData* makeMimeData();
    // Takes the contents of mime data from outside (drops): every format it offers, copied now.
    void readFromMimeData(const QMimeData* mime);

private:
    friend class PasteboardOwner;
    friend class PasteboardMimeData;
    explicit Pasteboard(const QString& name) : name_(name) {}
    static void ownerGone(PasteboardOwner* owner);
    bool isGeneral() const { return name_ == NSGeneralPboard; }
    bool holdsType(const QString& type);
    bool readsSystemClipboard() const;
    static void addWebLink(const QMimeData* mime, QStringList& types, QHash<QString, QByteArray>& data);
    void offerToSystemClipboard();
    void systemClipboardChanged();
    QByteArray systemClipboardData(const QString& type) const;
    QStringList systemClipboardTypes() const;

    QString name_;
    QStringList types_;
    QHash<QString, QByteArray> data_;
    QSet<QString> asked_;
    PasteboardOwner* owner_ = nullptr;
    int changeCount_ = 0;
    QPointer<QMimeData> offered_;
    bool bridged_ = false;
};
