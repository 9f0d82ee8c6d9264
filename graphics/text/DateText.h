#pragma once
#include "graphics/text/TextGraphic.h"

// A text graphic that shows a date in one of nine formats; set to update, it renews its text with the
// current date whenever the day has changed by the time it is drawn.
class DateText : public TextGraphic {
    QUILLO_CLASS(DateText)
public:
    static constexpr int ClassVersion = 420;
    static constexpr int DefaultFormat = 5;

    void initFrame(const NSRect& frame, const Ref<Font>& font);

    // Takes today's day number; true when it differs from the one shown.
    bool getCurrentTime();
    void updateCurrentTime();
    void setNewDateString();
    QString stringValueForTime(int dayNumber) const;

    void setDateFormat(int format);
    int dateFormatTag() const { return dateFormat_; }
    void setAlwaysUpdate(bool flag) { updateDate_ = flag; }
    bool alwaysUpdate() const { return updateDate_; }
    DateText* setNeedsUpdate(bool flag)
    {
        needsUpdate_ = flag;
        return this;
    }
    bool needsUpdate() const { return needsUpdate_; }
    int lastUpdateTime() const { return lastUpdateTime_; }

    using TextGraphic::draw;
    bool draw() override;
    QString title() const override;
    Object* defaultInspector() override;
    Object* firstInspector() override { return defaultInspector(); }

    void encodeWithCoder(Archiver& coder) const override;
    void initWithCoder(Unarchiver& coder) override;

private:
    bool updateDate_ = false;
    bool needsUpdate_ = false;
    int lastUpdateTime_ = 0;
    int dateFormat_ = DefaultFormat;
};
