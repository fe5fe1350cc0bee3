#pragma once
// Formatted input over text in memory, with the conversion rules of the C
// library's scanf: a conversion skips leading white space and consumes the
// longest prefix of a valid number (one character of look-ahead), failing if
// that prefix is not a complete number. The mesh readers build their record
// patterns from these primitives so files read the same as with fscanf.
#include <cstddef>
#include <string_view>

namespace pelk::scene {

class TextScanner {
public:
    // Only a view is kept: the text must outlive the scanner.
    explicit TextScanner(std::string_view text);

    // "%s": the next run of non-white characters, any length; false at the end.
    bool readWord(std::string_view& word);
    // "%f": false (value untouched) on a matching or input failure.
    bool readFloat(float& value);
    // "%d": saturates at the limits of long long instead of overflowing.
    bool readInt(long long& value);
    // A white-space directive: any amount of white space, including none.
    void skipSpace();
    // An ordinary character directive: consumes c only if it is next.
    bool matchChar(char c);
    // fgets into a buffer of maxChars + 1: up to maxChars characters, through the line break.
    void skipLine(std::size_t maxChars);

    bool atEnd() const { return pos_ >= text_.size(); }
    std::size_t position() const { return pos_; }

    // White space as the "C" locale's isspace sees it.
    static bool isSpace(char c);

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

}  // namespace pelk::scene
