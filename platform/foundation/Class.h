#pragma once
#include "platform/foundation/Ref.h"
#include <QString>
#include <functional>
#include <vector>

class Object;

// A class record of the process-wide class registry: the run-time class of every Object. Classes named
// by string (archived classes, tools, inspectors, undo records) are found here and made by name.
class Class {
public:
    using Factory = std::function<Ref<Object>()>;

    Class(QString name, const Class* superclass, Factory factory);

    const QString& name() const { return name_; }
    const Class* superclass() const { return superclass_; }

    // The archive version, set once when the class is first used; 0 when the class sets none.
    int version() const { return version_; }
    void setVersion(int version) { version_ = version; }

    // Whether an unarchiver may make objects of this class from outside data.
    bool isArchivable() const { return archivable_; }
    void setArchivable(bool archivable) { archivable_ = archivable; }

    // Whether an object of this class (or of a subclass of one so marked) may keep a reference to an
    // object whose reading is still in progress, as a back link (a subview to its superview). Objects
    // of other classes are refused such a reference, so that no archive can make them hold themselves.
    bool holdsBackLinks() const;
    void setHoldsBackLinks(bool holds) { backLinks_ = holds; }

    bool isSubclassOf(const Class* other) const;
    bool canMake() const { return bool(factory_); }
    Ref<Object> make() const;

    // The registry.
    static const Class* named(const QString& name);
    static std::vector<const Class*> all();

private:
    QString name_;
    const Class* superclass_;
    Factory factory_;
    int version_ = 0;
    bool archivable_ = false;
    bool backLinks_ = false;
};

// Declares the class record of a subclass of Object; put it in the class body.
#define QUILLO_CLASS(Name)                                             \
public:                                                                \
    static Class& staticClass();                                       \
    const Class* isa() const override { return &Name::staticClass(); } \
private:

// Defines the class record in the .cpp: registered at load, made by name with the default constructor.
// The record is built on first use, so class order across shared libraries does not matter.
#define QUILLO_DEFINE_CLASS(Name, Super)                                                          \
    Class& Name::staticClass()                                                                    \
    {                                                                                             \
        static Class record(QStringLiteral(#Name), &Super::staticClass(),                         \
                            [] { return Ref<Object>(new Name()); });                              \
        return record;                                                                            \
    }                                                                                             \
    static const Class* const quilloClassRegistration_##Name = &Name::staticClass();

// The same for a class archived under another name than its C++ one (String is "NSString").
#define QUILLO_DEFINE_NAMED_CLASS(Name, Super, ArchiveName)                                       \
    Class& Name::staticClass()                                                                    \
    {                                                                                             \
        static Class record(QStringLiteral(ArchiveName), &Super::staticClass(),                   \
                            [] { return Ref<Object>(new Name()); });                              \
        return record;                                                                            \
    }                                                                                             \
    static const Class* const quilloClassRegistration_##Name = &Name::staticClass();

// The same for a class with no default constructor or that may not be made by name.
#define QUILLO_DEFINE_ABSTRACT_CLASS(Name, Super)                                                 \
    Class& Name::staticClass()                                                                    \
    {                                                                                             \
        static Class record(QStringLiteral(#Name), &Super::staticClass(), nullptr);               \
        return record;                                                                            \
    }                                                                                             \
    static const Class* const quilloClassRegistration_##Name = &Name::staticClass();
