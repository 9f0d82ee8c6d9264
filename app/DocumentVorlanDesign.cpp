#include "app/DocumentVorlanDesign.h"
#include "platform/foundation/Unarchiver.h"
#include <QtDebug>

QUILLO_DEFINE_CLASS(DocumentVorlanDesign, ChangeManager)

DocumentVorlanDesign::DocumentVorlanDesign() : printInfo_(PrintInfo::sharedPrintInfo()->copy()) {}

DocumentVorlanDesign::~DocumentVorlanDesign() = default;

QString DocumentVorlanDesign::filename() const
{
    if (name_.isEmpty())
        return QString(QLatin1String(""));
    if (directory_.isEmpty())
        return name_;
    return directory_.endsWith(QLatin1Char('/')) ? directory_ + name_ : directory_ + QLatin1Char('/') + name_;
}

bool DocumentVorlanDesign::setName(const QString& path)
{
    if (path.isNull())
        return false;
    QString trimmed = path;
    while (trimmed.size() > 1 && trimmed.endsWith(QLatin1Char('/')))
        trimmed.chop(1);
    const qsizetype slash = trimmed.lastIndexOf(QLatin1Char('/'));
    name_ = trimmed.mid(slash + 1);
    directory_ = slash < 0 ? QString() : slash == 0 ? QStringLiteral("/") : trimmed.left(slash);
    return true;
}

bool DocumentVorlanDesign::anyPageHasGraphics() const
{
    return view_ && !view_->isEmpty();
}

bool DocumentVorlanDesign::loadDocument(const QByteArray& data, NSRect* frame)
{
    NSRect scratch;
    try {
        Unarchiver coder(data);
        return readArchive(coder, frame ? frame : &scratch);
    } catch (const Exception& e) {
        qWarning().noquote() << "ERROR, DOC: Error" << e.reason() << "for reading in document:";
        return false;
    }
}

bool DocumentVorlanDesign::readArchive(Unarchiver& coder, NSRect* frame)
{
    int version = 0;
    coder.decodeValues("i", &version);
    Ref<PrintInfo> printInfo = readPrintInfo(coder);
    const NSRect rect = coder.decodeRect();
    Ref<GraphicViewVorlanDesign> page = coder.decodeObjectOfClass<GraphicViewVorlanDesign>();
    if (!page)
        coder.raiseDamaged(QStringLiteral("the document holds no page"));
    printInfo_ = printInfo;
    view_ = page;
    *frame = rect;
    contentRect_ = rect;
    return true;
}

Ref<PrintInfo> DocumentVorlanDesign::readPrintInfo(Unarchiver& coder) const
{
    try {
        // Any object is read whole, so that one of another class leaves the stream at the next item.
        Ref<Object> object = coder.decodeObject();
        if (Ref<PrintInfo> printInfo = refCast<PrintInfo>(object))
            return printInfo;
        if (object)
            qWarning().noquote() << "The document holds a" << object->className() << "in place of its print settings";
    } catch (const Exception& e) {
        qWarning().noquote() << "The document's print settings do not read:" << e.reason();
    }
    return PrintInfo::sharedPrintInfo()->copy();
}

bool DocumentVorlanDesign::saveDocument()
{
    qWarning("Subclasses of DocumentVorlanDesign must save themselves");
    return false;
}
