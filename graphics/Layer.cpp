/*
 * Keeps a layer's settings and carries them through archives in two formats, chosen on reading by
 * the archived class version. A null text means "none" and differs from an empty one, a difference
 * that comparison and the current format both preserve.
 */
#include "graphics/Layer.h"
#include "platform/foundation/Archivable.h"
#include "platform/foundation/ArchiveCString.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/String.h"
#include "platform/foundation/Unarchiver.h"

QUILLO_DEFINE_CLASS(Layer, Object)
QUILLO_ARCHIVABLE(Layer, Layer::ClassVersion)

void Layer::initNum(int number, const QString& name)
{
    number_ = number;
    name_ = name;
    note_ = QString();
    hidden_ = locked_ = false;
}

bool Layer::isEqual(const Object* other) const
{
    auto* layer = dynamic_cast<const Layer*>(other);
    // QString's == holds a null and an empty string equal, so the null test is needed to tell no
    // note from an empty note.
    return layer && layer->number_ == number_ && layer->name_ == name_ && layer->note_ == note_
        && layer->note_.isNull() == note_.isNull() && layer->hidden_ == hidden_ && layer->locked_ == locked_;
}

namespace {

Ref<String> stringObject(const QString& text)
{
    return text.isNull() ? Ref<String>() : makeRef<String>(text);
}

}

void Layer::encodeWithCoder(Archiver& coder) const
{
    Object::encodeWithCoder(coder);
    // The order and the type letters must match the decodeValues call for current archives below.
    coder.encodeValues("cci@@", hidden_, locked_, number_, stringObject(name_), stringObject(note_));
}

namespace {

// Old layers held their texts as C strings; a nil or empty one leaves the field unset.
QString textOrNull(const QByteArray& bytes)
{
    return bytes.isEmpty() ? QString() : textFromCString(bytes);
}

}

void Layer::initWithCoder(Unarchiver& coder)
{
    Object::initWithCoder(coder);
    const int version = coder.versionForClassName(QStringLiteral("Layer"));
    // The texts are read as bytes here, so an empty old note comes back as no note.
    if (version < 400) {
        QByteArray name, note;
        coder.decodeValues("cci**", &hidden_, &locked_, &number_, &name, &note);
        name_ = textOrNull(name);
        note_ = textOrNull(note);
        return;
    }
    Ref<String> name, note;
    coder.decodeValues("cci@@", &hidden_, &locked_, &number_, &name, &note);
    name_ = name ? name->string() : QString();
    note_ = note ? note->string() : QString();
}
