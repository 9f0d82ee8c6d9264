#pragma once
#include "platform/foundation/Object.h"
#include <QString>

class Archiver;
class Unarchiver;

// One entry of a page's layer list: the number that graphics carry as their layer, the name shown in
// the layer panel, an optional note, and whether the layer's graphics are hidden or locked.
class Layer : public Object {
    QUILLO_CLASS(Layer)
public:
    static constexpr int ClassVersion = 400;

    Layer() = default;
    Layer(int number, const QString& name) { initNum(number, name); }
    void initNum(int number, const QString& name);

    int number() const { return number_; }
    const QString& layerName() const { return name_; }
    void setLayerName(const QString& name) { name_ = name; }
    // The empty string when the layer has no note.
    QString layerNote() const { return note_.isNull() ? QString(QLatin1String("")) : note_; }
    void setLayerNote(const QString& note) { note_ = note; }
    bool hasNote() const { return !note_.isNull(); }

    bool isVisible() const { return !hidden_; }
    void setVisible(bool flag) { hidden_ = !flag; }
    bool isLocked() const { return locked_; }
    void setLocked(bool flag) { locked_ = flag; }

    bool isEqual(const Object* other) const override;
    void encodeWithCoder(Archiver& coder) const override;
    void initWithCoder(Unarchiver& coder) override;

private:
    int number_ = 0;
    QString name_;
    QString note_;  // null when there is none
    bool hidden_ = false;
    bool locked_ = false;
};
