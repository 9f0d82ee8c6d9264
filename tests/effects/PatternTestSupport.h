#pragma once
#include "effects/patterns/Pattern.h"
#include "graphics/shapes/Rectangle.h"
#include "tests/support/FakeServices.h"
#include <QStringList>
#include <QTemporaryDir>

// Application answers for pattern tests: a user library folder of the test's own (so that patterns a
// test adds are written there), and a record of the patterns asked to go. The registry is forgotten
// before and after, so each test loads its own folders.
class PatternServicesForTest : public FakeApplicationServices {
public:
    QTemporaryDir home;
    QString library = home.filePath(QStringLiteral("library"));
    QStringList deleted;

    PatternServicesForTest() { Pattern::forgetRegistry(); }
    ~PatternServicesForTest() override { Pattern::forgetRegistry(); }

    QString libraryDirectory(bool) const override { return library; }
    bool okToDeletePatternNamed(const QString& name) override
    {
        deleted << name;
        return true;
    }
};

// A square that fills with a named pattern, as effect graphics do.
class PatternFilledSquare : public Rectangle {
    QUILLO_CLASS(PatternFilledSquare)
public:
    static Ref<Graphic> at(const NSRect& box, const QString& pattern);
    bool usePattern() const override { return true; }
    QString patternName() const override { return pattern_; }

protected:
    void setFillColor() override;

private:
    QString pattern_;
};

// A 24 by 24 tile of the graphics, repeated at the step.
inline Ref<Pattern> tilePattern(const QString& name, QList<Ref<Graphic>> graphics, float step)
{
    const float box[4] = {0, 0, 24, 24};
    return makeRef<Pattern>(name, box, 1, step, step, std::move(graphics));
}

// Black 12 by 12 squares at the corner of 24 by 24 tiles, repeated at the step.
inline Ref<Pattern> cornerPattern(const QString& name, float step)
{
    Ref<Graphic> square = Graphic::make<Rectangle>();
    square->setBounds(NSMakeRect(0, 0, 12, 12));
    square->setFramed(false);
    square->setFill(2);
    square->changeColor(Color::black());
    const float box[4] = {0, 0, 24, 24};
    return makeRef<Pattern>(name, box, 1, step, step, QList<Ref<Graphic>>{square});
}
