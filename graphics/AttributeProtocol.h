#pragma once
#include "platform/appkit/Color.h"
#include "platform/foundation/Geometry.h"
#include "platform/foundation/Object.h"
#include <QList>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

class Class;
class Event;
class Graphic;
class GraphicView;
class Pasteboard;
class View;

// The attribute messages of graphics that only some kinds hold (effects, text, patterns, radius, links
// ...), which any graphic answers: here they answer fixed defaults and ignore changes, and a kind that
// has one overrides the pair. Float setters take a pointer and ignore a null one. Graphic is the one
// subclass; its class record registers these messages in the attribute table.
class AttributeProtocol : public Object {
public:
    // Not a class of the registry: registering a message of this class goes through Graphic's record.
    static Class& staticClass() = delete;

    // Multiple copies.
    virtual int number() const { return 1; }
    virtual void changeNumber(int) {}
    virtual float deltaX() const { return 2; }
    virtual float deltaY() const { return -2; }
    virtual void changeDeltaX(const float*) {}
    virtual void changeDeltaY(const float*) {}
    virtual void changeDeltaXandY(const NSPoint*) {}
    virtual Ref<Color> multipleStartColor() const;
    virtual Ref<Color> multipleEndColor() const;
    virtual void changeMultipleStartColor(Ref<Color>) {}
    virtual void changeMultipleEndColor(Ref<Color>) {}
    virtual int multipleStepMethod() const { return 0; }
    virtual void changeMultipleStepMethod(int) {}
    virtual float multipleReduction() const { return 100; }
    virtual void changeMultipleReduction(const float*) {}
    virtual bool useMultiple() const { return false; }
    virtual void changeUseMultiple(bool) {}
    virtual bool fillTopCopy() const { return true; }
    virtual void changeFillTopCopy(bool) {}
    virtual bool outlineTopCopy() const { return true; }
    virtual void changeOutlineTopCopy(bool) {}
    virtual bool useLittle() const { return false; }
    virtual void changeUseLittle(bool) {}
    // Outline rings.
    virtual float outEndWidth() const { return 5; }
    virtual void changeOutEndWidth(const float*) {}
    virtual int outlineNeonStepMethod() const { return 0; }
    virtual void changeOutlineNeonStepMethod(int) {}
    virtual int outlineNeonNumber() const { return 4; }
    virtual void changeOutlineNeonNumber(int) {}
    virtual int outStepMethod() const { return 0; }
    virtual void changeOutStepMethod(int) {}
    virtual bool useNeon() const { return false; }
    virtual void changeUseNeon(bool) {}
    virtual void changeOutEndColor(Ref<Color>) {}
    // Graduated and pattern fills. The pattern is an opaque object here.
    virtual int fillMethod() const { return 0; }
    virtual void changeFillMethod(int) {}
    virtual int fillDirection() const { return 0; }
    virtual void changeFillDirection(int) {}
    virtual int numFillSteps() const { return 1; }
    virtual void changeNumFillSteps(int) {}
    virtual float fillLineWidth() const { return 0.2f; }
    virtual void changeFillLineWidth(const float*) {}
    virtual Ref<Color> fillEndColor() const;
    virtual void changeFillEndColor(Ref<Color>) {}
    virtual Ref<Color> fillUnderLineColor() const;
    virtual void changeFillUnderLineColor(Ref<Color>) {}
    // A pair shared by all graphics, (0.3, 0.3) again at every call.
    virtual const NSPoint* fillOffset() const;
    virtual void changeFillOffset(const NSPoint*) {}
    virtual bool fillIfNeeded() const { return false; }
    virtual void changeFillIfNeeded(bool) {}
    virtual bool fillUnderLines() const { return false; }
    virtual void changeFillUnderLines(bool) {}
    virtual bool clipWithLines() const { return false; }
    virtual void changeClipWithLines(bool) {}
    virtual bool usePattern() const { return false; }
    virtual void changeUsePattern(bool) {}
    virtual QString patternName() const { return QStringLiteral("Default_Pattern"); }
    // Whether the graphic stores a pattern name; patternName answers the default one when it does not.
    virtual bool hasPatternName() const { return false; }
    virtual void setPatternName(const QString&) {}
    virtual void setPatternNameOnly(const QString&) {}
    virtual bool acceptPattern(Object*, NSPoint) { return false; }
    virtual Graphic* patternAcceptorAt(NSPoint) { return nullptr; }
    virtual void patternWillBeRemoved(const QString&) {}
    // Skew and shadow.
    virtual float xShear() const { return 0; }
    virtual float yShear() const { return 1; }
    virtual void changeXShear(const float*) {}
    virtual void changeYShear(const float*) {}
    virtual void changeXShearAndY(const NSPoint*) {}
    virtual bool useSkew() const { return false; }
    virtual void changeUseSkew(bool) {}
    virtual float shadX() const { return 0; }
    virtual float shadY() const { return 1; }
    virtual void changeShadX(const float*) {}
    virtual void changeShadY(const float*) {}
    virtual void changeShadXandY(const NSPoint*) {}
    virtual Ref<Color> shadColor() const;
    virtual void changeShadColor(Ref<Color>) {}
    virtual float shadOff() const { return 0; }
    virtual void changeShadOff(const float*) {}
    virtual bool useShadow() const { return false; }
    virtual void changeUseShadow(bool) {}
    virtual bool useShadowOffset() const { return false; }
    virtual void changeUseShadowOffset(bool) {}
    virtual bool shadowTopCopy() const { return false; }
    virtual void changeShadowTopCopy(bool) {}
    // Rose (radial repeats).
    virtual int roseStepMethod() const { return 0; }
    virtual void changeRoseStepMethod(int) {}
    virtual int numberRoseCopies() const { return 5; }
    virtual void changeNumberRoseCopies(int) {}
    virtual float roseAngle() const { return 360; }
    virtual void changeRoseAngle(const float*) {}
    virtual Ref<Color> roseStartColor() const;
    virtual Ref<Color> roseEndColor() const;
    virtual void changeRoseStartColor(Ref<Color>) {}
    virtual void changeRoseEndColor(Ref<Color>) {}
    // Radius. The pointer getters answer floats shared by all graphics, set again at every call.
    virtual float radius() const { return 25; }
    virtual void setRadius(float) {}
    virtual void changeRadius(const float*) {}
    virtual const float* radiusPtr() const;
    virtual const float* relativeRadiusPtr() const;
    virtual bool radiusIsRelative() const { return false; }
    virtual void changeRadiusIsRelative(bool) {}
    virtual float radiusToRelative() const { return 0; }
    virtual void changeRelativeRadius(const float*) {}
    virtual bool useDefaultRadius() const { return true; }
    virtual void changeUseDefaultRadius(bool) {}
    virtual bool autoCenter() const { return true; }
    virtual void changeAutoCenter(bool) {}
    // Stroke details.
    virtual float flat() const { return 1; }
    virtual void changeFlat(const float*) {}
    virtual float miterLimit() const { return 10; }
    virtual void changeMiterLimit(const float*) {}
    virtual int dash() const { return 0; }
    virtual void setDash(int) {}
    virtual void changeClosePath(bool) {}
    // Text.
    // The process name.
    virtual QString string() const;
    virtual QString stringValue() const { return string(); }
    virtual void setStringValue(const QString&) {}
    virtual int effect() const { return 0; }
    virtual void setEffect(int) {}
    virtual Ref<Color> textColor() const;
    virtual void setTextColor(Ref<Color>) {}
    void changeTextColor(Ref<Color> c) { setTextColor(std::move(c)); }
    virtual void setGraphicTextColor(Ref<Color>) {}
    virtual int textAlignment() const { return 0; }
    virtual void setTextAlignment(int) {}
    virtual bool useKern() const { return false; }
    virtual void changeUseKern(bool) {}
    virtual float kernForWhere(int) const { return 0; }
    virtual bool fontNameInNote() const { return false; }
    virtual void changeFontNameInNote(bool) {}
    virtual float interHeight() const { return 0; }
    // A float shared by all graphics, 0 again at every call.
    virtual const float* interHeightPtr() const;
    virtual void setInterHeight(float) {}
    virtual void changeInterHeight(const float*) {}
    virtual void tighten() {}
    virtual void loosen() {}
    virtual void collapse() {}
    // Point paths. The point list is the index of the last point, the coordinates (two floats a point, six
    // for a Bezier path) and one user-path operator a point; it is handed out and taken back as copies.
    // The index of a point is where its x stands in the coordinates; -1 names none.
    virtual void copyLength(int* /*length*/, std::vector<float>* /*points*/, std::vector<std::uint8_t>* /*ops*/) const {}
    virtual void setLength(int /*length*/, const std::vector<float>& /*points*/, const std::vector<std::uint8_t>& /*ops*/) {}
    // The widths a brush stroke keeps one a point beside its point list, which an edit of its points
    // changes with them; empty for a path without. Widths of another count than the points are ignored.
    virtual std::vector<float> pointWidths() const { return {}; }
    virtual void setPointWidths(const std::vector<float>& /*widths*/) {}
    // The parts a graphic that holds others but is no group (text along a path) comes apart into, in the
    // order they go into the page's list at its index, each inserted in front of those before it; empty
    // for any other graphic.
    virtual QList<Ref<Graphic>> takenApart() const { return {}; }
    virtual void getHotPointAndIndex(NSPoint* /*point*/, int* index) const
    {
        if (index)
            *index = -1;
    }
    virtual void getHotPointOfIndex(NSPoint* /*point*/, int /*index*/) const {}
    virtual void movePoint(NSPoint /*point*/, int /*index*/) {}
    // A Bezier path's two control points of a point (incoming x, y, outgoing x, y), and whether the
    // drag in progress moves one of them rather than the point.
    virtual bool handleMoved() const { return false; }
    virtual void getHotPointsAndIndex(float* /*handles*/, int* index) const
    {
        if (index)
            *index = -1;
    }
    virtual void getHotPointsOfIndex(float* /*handles*/, int /*index*/) const {}
    virtual void movePoints(const float* /*handles*/, int /*index*/) {}
    virtual void reversePath() {}
    // An arc's angles, radius and bounds.
    virtual void getStartAngle(float* /*start*/, float* /*end*/, float* /*radius*/, NSRect* /*rect*/) const {}
    virtual void setStartAngle(float /*start*/, float /*end*/, float /*radius*/, const NSRect& /*rect*/) {}
    virtual int textBorder() const { return 0; }
    virtual void setTextBorder(int) {}
    virtual bool isBackgroundTransparent() const { return false; }
    virtual void setBackgroundTransparent(bool) {}
    virtual bool useBgColor() const { return false; }
    virtual void changeUseBgColor(bool) {}
    virtual bool hasText() const { return false; }
    virtual bool canBeEditedBy(const Class*) const { return false; }
    virtual bool edit(Event*, View*) { return false; }
    // Editing in place: the editor laid over the graphic and taken away again, and whether the edit left
    // the graphic without text.
    virtual void prepareFieldEditor() {}
    virtual void resignFieldEditor() {}
    virtual bool isEmpty() const { return false; }
    virtual Object* fieldRep() { return nullptr; }
    virtual bool userClearedGraphic() const { return false; }
    // Kind.
    virtual int graphicType() const { return -1; }
    virtual void setGraphicType(int) {}
    virtual int graphicStyle() const { return -1; }
    virtual void setGraphicStyle(int) {}
    // Output.
    virtual bool canEmitEPS() const { return false; }
    virtual bool canEmitTIFF() const { return false; }
    // Whether the auto-trace panel traces the graphic's picture.
    virtual bool canBeTraced() const { return false; }
    // The HTML the graphic writes for itself into a web page exported into the folder. None of the
    // program's classes writes its own (the export makes text or an image of them); a class of a tool
    // bundle may.
    virtual std::optional<QString> htmlCodeInPath(const QString& /*folder*/) const { return std::nullopt; }
    virtual float rotateOffsetX() const { return 0; }
    virtual float rotateOffsetY() const { return 0; }
    // Page and object links.
    virtual void setGraphicView(GraphicView*) {}
    virtual void readInByView(GraphicView*) {}
    virtual void graphicWillMove() {}
    virtual void graphicDidMove() {}
    virtual void disposeOfPointers() {}
    virtual void getGroupTranslation(NSPoint*) {}
    virtual Object* link() const { return nullptr; }
    virtual void setLink(Object*) {}
    virtual Graphic* graphicLinkedBy(Object*) { return nullptr; }
    virtual void reviveLink(Object*) {}
    virtual bool mightBeLinked() const { return false; }
    virtual void readLinkFromPasteboard(Pasteboard*, Object* /*manager*/, bool /*useNewIdentifier*/) {}
    virtual void possiblyDrawLink() {}
    // Page hooks: a page tells a graphic when the graphic joins or leaves it.
    virtual void wasAddedTo(GraphicView*) {}
    virtual void wasRemovedFrom(GraphicView*) {}
    // Grouping hooks. A group sends the group messages to its components when it is scaled or rotated.
    virtual bool canBeGrouped() const { return true; }
    virtual int graphicCount() const { return 1; }
    virtual void groupScaled(NSSize) {}
    virtual void groupRotated(const float*) {}
    virtual void groupWillRotate(const float*) {}
    // Resize and creation hooks: a kind that constrains or converts the mouse's points overrides them.
    virtual NSPoint extraPointConvertInResize(NSPoint point) { return point; }
    virtual void afterConstrainInResize() {}
    virtual void afterResize() {}
    // The preferred width / height, 0 for none.
    virtual float naturalAspectRatio() const { return 0; }
    virtual bool constrainByDefault() const { return false; }
    // One bit (1 << code) for each knob the graphic shows.
    virtual int cornerMask() const { return -1; }
    virtual bool handledByGraphic(int) const { return false; }
    virtual bool handledByMetaGraphic(int) const { return false; }
    // Drawing and cache hooks.
    virtual void unitDraw() {}
    virtual bool isCacheable() const { return true; }
    virtual void setCacheable(bool) {}
    virtual void getReadyToDisplay() {}
    virtual void update() {}
};
