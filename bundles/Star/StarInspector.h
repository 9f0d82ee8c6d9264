#pragma once
#include "inspectors/effects/EffectInspector.h"

class Button;
class Matrix;
class SliderDualActing;

// The star inspector: the number of sides, the vertex step (the polygon, every diagonal, or the step of
// the vertex slider) and the perimeter of the selected stars. Each edit is one undoable change, made
// only when every selected graphic is a star. Its interface file lies beside the bundle's library.
class StarInspector : public EffectInspector {
    QUILLO_CLASS(StarInspector)
public:
    // The radio's cells: tag 2 takes the step from the vertex slider.
    enum VertexChoice { PolygonOnly = 0, EveryDiagonal = 1, SliderStep = 2 };

    StarInspector();

    QString inspectorName() const override { return QStringLiteral("Star Inspector"); }
    bool canInspect(Graphic* graphic) override;
    void finalInit() override;
    void takeValuesFromGXG(Graphic* graphic) override;
    void loadValuesIntoGXG(Graphic* graphic) override;
    Inspector* initializeGraphic(Graphic* graphic) override;
    // The vertex slider's maximum (n - 1) / 2, at least 2; the slider works from 7 sides, the third
    // choice from 4.
    void resetMaxValue(int sides);

    void changeNumSides(Object* sender);
    void changeWhichVertex(Object* sender);
    void changeRadioVertex(Object* sender);
    void changeDrawPerimeter(Object* sender);

    SliderDualActing* numSidesSlider() const { return numSidesSlider_.get(); }
    SliderDualActing* vertexSlider() const { return vertexSlider_.get(); }
    Matrix* connectVertexRadio() const { return connectVertexRadio_.get(); }
    Button* perimeterSwitch() const { return perimeterSwitch_.get(); }

protected:
    Ref<View> loadInterface() override;

private:
    bool selectionIsAllStars() const;
    // The step the controls stand for: the radio's tag 0 or 1, else the vertex slider's value.
    int chosenStep() const;
    void recordStep(int step);

    Ref<SliderDualActing> numSidesSlider_;
    Ref<SliderDualActing> vertexSlider_;
    Ref<Matrix> connectVertexRadio_;
    Ref<Button> perimeterSwitch_;
};
