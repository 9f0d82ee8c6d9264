/*
 * Keeps the list of class names that document archives rely on and checks it against the class
 * registry. names() gives the list and missing() looks each entry up, so a class added to the list
 * is checked without further work. An empty answer from missing() means that every listed class is
 * registered and can be archived.
 */
#include "app/documents/DocumentClasses.h"
#include "platform/foundation/Class.h"

// The strings are lookup keys for Class::named, so each must match the name its class is
// registered under. The groups are for reading; the lookup does not depend on the order.
QStringList DocumentClasses::names()
{
    return {
        // The platform's values and containers.
        QStringLiteral("NSArray"), QStringLiteral("NSMutableArray"), QStringLiteral("NSDictionary"),
        QStringLiteral("NSMutableDictionary"), QStringLiteral("NSString"), QStringLiteral("NSMutableString"),
        QStringLiteral("NSNumber"), QStringLiteral("NSValue"), QStringLiteral("NSData"), QStringLiteral("NSMutableData"),
        QStringLiteral("List"), QStringLiteral("NSColor"), QStringLiteral("NSPrintInfo"), QStringLiteral("NSView"),
        // Pages and what they hold.
        QStringLiteral("GraphicView"), QStringLiteral("GraphicViewVorlanDesign"), QStringLiteral("GraphicViewGravix"),
        QStringLiteral("Graphic"), QStringLiteral("Rectangle"), QStringLiteral("Circle"), QStringLiteral("RoundBox"),
        QStringLiteral("BoxGraphic"), QStringLiteral("TextGraphic"), QStringLiteral("PageNumText"), QStringLiteral("DateText"),
        QStringLiteral("AddressGraphic"), QStringLiteral("Layer"), QStringLiteral("Guide"),
        QStringLiteral("HTMLRecord"), QStringLiteral("TextLinkRecord"), QStringLiteral("AnimationRecord"),
        // Lines and the older graphics that documents still hold.
        QStringLiteral("Line"), QStringLiteral("Curve2"), QStringLiteral("Curve"), QStringLiteral("CurveUp"),
        QStringLiteral("StraightLine"), QStringLiteral("PSGraphic"),
        QStringLiteral("Scribble"), QStringLiteral("Polygon"), QStringLiteral("Path"),
        // Effects and patterns.
        QStringLiteral("MetaGraphic"), QStringLiteral("GXGraphic"), QStringLiteral("MRectangle"),
        QStringLiteral("MCircle"), QStringLiteral("MRoundBox"), QStringLiteral("Pattern"),
        QStringLiteral("MPoly"), QStringLiteral("MPolyLine"), QStringLiteral("MBezier"), QStringLiteral("MPolyBez"),
        QStringLiteral("MScribble"), QStringLiteral("PaintBrush"), QStringLiteral("PathText"),
        QStringLiteral("GravixGraphic"),
        QStringLiteral("MLine"),
        QStringLiteral("MCurve"),
        QStringLiteral("MStraightLine"),
        QStringLiteral("Arc"),
        // Web settings of the document and its pages.
        QStringLiteral("PageHtmlRecord"), QStringLiteral("PRecord"),
    };
}

// The answer keeps the order of names(): if just Arc and Pattern were absent, it would be Pattern,
// Arc.
QStringList DocumentClasses::missing()
{
    QStringList absent;
    for (const QString& name : names()) {
        const Class* c = Class::named(name);
        // A class that is registered but not archivable counts as missing too, since a document
        // could not restore it. The null test must come first, as the second test calls the class.
        if (!c || !c->isArchivable())
            absent << name;
    }
    return absent;
}
