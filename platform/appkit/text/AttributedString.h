#pragma once
#include "platform/appkit/text/TextAttributes.h"
#include <QList>
#include <QString>
#include <functional>

// A range of characters in UTF-16 units, as the platform counts them.
struct TextRange {
    int location = 0;
    int length = 0;
    int end() const { return location + length; }
    friend bool operator==(const TextRange&, const TextRange&) = default;
};

// Rich text: a string with runs of attributes that cover it exactly. Neighbouring runs always differ;
// an empty string keeps the attributes that typing would start with.
class AttributedString {
public:
    struct Run {
        int length = 0;
        TextAttributes attributes;
        bool operator==(const Run& other) const { return length == other.length && attributes == other.attributes; }
    };

    AttributedString() = default;
    explicit AttributedString(const QString& text, const TextAttributes& attributes = {});

    const QString& string() const { return text_; }
    int length() const { return int(text_.size()); }
    bool isEmpty() const { return text_.isEmpty(); }
    const QList<Run>& runs() const { return runs_; }

    // The attributes at the index (the last character's past the end) and the run's range.
    const TextAttributes& attributesAt(int index, TextRange* runRange = nullptr) const;
    // The attributes typing at the start of the text would take.
    const TextAttributes& typingAttributes() const { return typing_; }
    void setTypingAttributes(const TextAttributes& attributes);

    AttributedString attributedSubstring(TextRange range) const;
    void append(const QString& text, const TextAttributes& attributes);
    void append(const AttributedString& other);
    // Replaces the characters of the range, the new ones taking the attributes of the range's start.
    void replaceCharacters(TextRange range, const QString& text);

    // Changes the attributes over the range (clipped to the text); an empty text changes its typing
    // attributes instead.
    void editAttributes(TextRange range, const std::function<void(TextAttributes&)>& edit);
    void setFont(TextRange range, const QString& postScriptName, float size);
    void setColor(TextRange range, const Ref<Color>& color);
    void setUnderline(TextRange range, bool underline);
    void setSuperscript(TextRange range, int level);
    // Alignment applies to every paragraph the range touches.
    void setAlignment(TextRange range, int alignment);
    // Changes the paragraph attributes (alignment, indents, tab stops) of every paragraph the range
    // touches; an empty text changes its typing attributes.
    void editParagraphs(TextRange range, const std::function<void(TextAttributes&)>& edit);
    void setLink(TextRange range, const QString& link);

    // The longest range around the index, within the limit, over which the link value is the same.
    TextRange linkRangeAt(int index, TextRange limit) const;
    // The paragraph (up to and with its "\n") that holds the index.
    TextRange paragraphRangeAt(int index) const;
    // The paragraph of that number from 0; an empty range at the end when the text has fewer.
    TextRange paragraphRange(int number) const;
    TextRange wholeRange() const { return {0, length()}; }

    bool operator==(const AttributedString& other) const { return text_ == other.text_ && runs_ == other.runs_; }

private:
    int runIndexAt(int index, int* runStart) const;
    void splitAt(int index);
    void mergeRuns();

    QString text_;
    QList<Run> runs_;
    TextAttributes typing_;
};

Q_DECLARE_TYPEINFO(AttributedString::Run, Q_RELOCATABLE_TYPE);
