/*
 * Reads words, numbers and line remainders from text in memory by moving one position forward
 * through a view. For a float, characters go one at a time through a state machine for strtod's
 * syntax, and the consumed slice is converted only if the machine stops in a complete state.
 * Integers are accumulated directly, with saturation. A failed conversion does not rewind, so the
 * next read starts where the failed one stopped.
 */
#include "scene/TextScanner.h"

#include "platform/CNumber.h"

#include <cstdlib>
#include <limits>
#include <string>

namespace pelk::scene {

namespace {

// A plain range test gives false for negative char values, for which std::isdigit would be
// undefined.
bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isHexDigit(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool isNanChar(char c) { return isDigit(c) || (lower(c) >= 'a' && lower(c) <= 'z') || c == '_'; }

// States of the recogniser for strtod's subject sequence. Each state stands
// for a consumed prefix that can still grow into a valid number.
enum class FloatState {
    Start,
    Sign,
    Zero,        // "0": complete, may become hex
    DecInt,      // complete
    DotOnly,     // "." with no digit yet
    DecFrac,     // complete
    ExpMark,     // "e"
    ExpSign,     // "e+"
    ExpDigits,   // complete
    HexMark,     // "0x"
    HexInt,      // complete
    HexDotOnly,  // "0x."
    HexFrac,     // complete
    BinExpMark,  // "p"
    BinExpSign,  // "p+"
    BinExpDigits,  // complete
    Inf,         // some letters of "infinity"
    Nan,         // some letters of "nan"
    NanOpen,     // "nan(" and n-chars
    NanClosed,   // "nan(...)": complete, nothing may follow
    Reject
};

const char kInfinity[] = "infinity";
const char kNan[] = "nan";

struct FloatRecogniser {
    FloatState state = FloatState::Start;
    int letters = 0;  // letters matched in the Inf / Nan states

    // Handles the first character after an optional sign. For i and n the count starts at 1,
    // because that letter is already matched and next() compares from the second one on.
    FloatState startOfBody(char c) {
        if (c == '0') return FloatState::Zero;
        if (isDigit(c)) return FloatState::DecInt;
        if (c == '.') return FloatState::DotOnly;
        if (lower(c) == 'i') {
            letters = 1;
            return FloatState::Inf;
        }
        if (lower(c) == 'n') {
            letters = 1;
            return FloatState::Nan;
        }
        return FloatState::Reject;
    }

    // The state after c, or Reject when the prefix cannot grow by c.
    FloatState next(char c) {
        const char l = lower(c);
        switch (state) {
        case FloatState::Start:
            if (c == '+' || c == '-') return FloatState::Sign;
            return startOfBody(c);
        case FloatState::Sign:
            return startOfBody(c);
        // Only a single leading zero may be followed by x. Any other character is treated as after
        // a decimal digit, so "00x" stops before the x.
        case FloatState::Zero:
            if (l == 'x') return FloatState::HexMark;
            [[fallthrough]];
        case FloatState::DecInt:
            if (isDigit(c)) return FloatState::DecInt;
            // A dot after digits is complete at once, so "5." reads as 5, whereas a leading dot
            // waits in DotOnly for a digit.
            if (c == '.') return FloatState::DecFrac;
            if (l == 'e') return FloatState::ExpMark;
            return FloatState::Reject;
        case FloatState::DotOnly:
            return isDigit(c) ? FloatState::DecFrac : FloatState::Reject;
        case FloatState::DecFrac:
            if (isDigit(c)) return FloatState::DecFrac;
            if (l == 'e') return FloatState::ExpMark;
            return FloatState::Reject;
        // "1e+5" passes through ExpMark and ExpSign to ExpDigits. "1e" alone stops here
        // incomplete, so the read fails although "1" was a number.
        case FloatState::ExpMark:
            if (c == '+' || c == '-') return FloatState::ExpSign;
            [[fallthrough]];
        case FloatState::ExpSign:
        case FloatState::ExpDigits:
            return isDigit(c) ? FloatState::ExpDigits : FloatState::Reject;
        case FloatState::HexMark:
            if (isHexDigit(c)) return FloatState::HexInt;
            if (c == '.') return FloatState::HexDotOnly;
            return FloatState::Reject;
        // Here e is a digit, so the exponent is marked by p and scales by powers of two: "0x1.8p3"
        // is 1.5 times 8, which is 12.
        case FloatState::HexInt:
            if (isHexDigit(c)) return FloatState::HexInt;
            if (c == '.') return FloatState::HexFrac;
            if (l == 'p') return FloatState::BinExpMark;
            return FloatState::Reject;
        case FloatState::HexDotOnly:
            return isHexDigit(c) ? FloatState::HexFrac : FloatState::Reject;
        case FloatState::HexFrac:
            if (isHexDigit(c)) return FloatState::HexFrac;
            if (l == 'p') return FloatState::BinExpMark;
            return FloatState::Reject;
        case FloatState::BinExpMark:
            if (c == '+' || c == '-') return FloatState::BinExpSign;
            [[fallthrough]];
        case FloatState::BinExpSign:
        case FloatState::BinExpDigits:
            return isDigit(c) ? FloatState::BinExpDigits : FloatState::Reject;
        case FloatState::Inf:
            // The bound is tested first, so the index stays within the eight letters of the word.
            if (letters < 8 && l == kInfinity[letters]) {
                ++letters;
                return FloatState::Inf;
            }
            return FloatState::Reject;
        case FloatState::Nan:
            if (letters < 3 && l == kNan[letters]) {
                ++letters;
                return FloatState::Nan;
            }
            if (letters == 3 && c == '(') return FloatState::NanOpen;
            return FloatState::Reject;
        // "nan(12)" ends complete, but "nan(12" without its bracket fails, even though "nan" alone
        // would have been accepted.
        case FloatState::NanOpen:
            if (isNanChar(c)) return FloatState::NanOpen;
            if (c == ')') return FloatState::NanClosed;
            return FloatState::Reject;
        case FloatState::NanClosed:
        case FloatState::Reject:
            return FloatState::Reject;
        }
        return FloatState::Reject;
    }

    bool complete() const {
        switch (state) {
        case FloatState::Zero:
        case FloatState::DecInt:
        case FloatState::DecFrac:
        case FloatState::ExpDigits:
        case FloatState::HexInt:
        case FloatState::HexFrac:
        case FloatState::BinExpDigits:
        case FloatState::NanClosed:
            return true;
        case FloatState::Inf:
            // Accepts "inf" and "infinity" but nothing between: "infin" has been consumed too far
            // and fails.
            return letters == 3 || letters == 8;
        case FloatState::Nan:
            return letters == 3;
        // Start lands here as well, so a float read at the end of the text fails.
        default:
            return false;
        }
    }
};

}  // namespace

TextScanner::TextScanner(std::string_view text) : text_(text) {}

bool TextScanner::isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

void TextScanner::skipSpace() {
    while (pos_ < text_.size() && isSpace(text_[pos_])) ++pos_;
}

bool TextScanner::matchChar(char c) {
    if (pos_ < text_.size() && text_[pos_] == c) {
        ++pos_;
        return true;
    }
    return false;
}

bool TextScanner::readWord(std::string_view& word) {
    skipSpace();
    const std::size_t start = pos_;
    while (pos_ < text_.size() && !isSpace(text_[pos_])) ++pos_;
    if (pos_ == start) return false;
    // The word is a view into the scanned text, so it is valid only as long as that text. On
    // failure it is left untouched.
    word = text_.substr(start, pos_ - start);
    return true;
}

bool TextScanner::readFloat(float& value) {
    skipSpace();
    const std::size_t start = pos_;
    FloatRecogniser recogniser;
    while (pos_ < text_.size()) {
        const FloatState following = recogniser.next(text_[pos_]);
        // The rejected character is not consumed: in "1.5/2" the scan stops at the slash, which
        // matchChar can take next.
        if (following == FloatState::Reject) break;
        recogniser.state = following;
        ++pos_;
    }
    // What was consumed stays consumed, as with fscanf's single push-back.
    if (!recogniser.complete()) return false;
    // strtof needs a terminated copy; the recogniser already proved it is a whole number.
    const std::string number(text_.substr(start, pos_ - start));
    value = platform::strtofC(number.c_str(), nullptr);
    return true;
}

bool TextScanner::readInt(long long& value) {
    skipSpace();
    bool negative = false;
    if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) {
        negative = text_[pos_] == '-';
        ++pos_;
    }
    // A sign without a digit fails with the sign already consumed and the value untouched.
    if (pos_ >= text_.size() || !isDigit(text_[pos_])) return false;
    constexpr long long kMax = std::numeric_limits<long long>::max();
    constexpr long long kMin = std::numeric_limits<long long>::min();
    long long result = 0;
    bool saturated = false;
    while (pos_ < text_.size() && isDigit(text_[pos_])) {
        const int digit = text_[pos_] - '0';
        // After saturation the remaining digits are still consumed, so the next read starts behind
        // the whole number.
        if (!saturated) {
            // Accumulate towards the sign so the most negative value still fits.
            if (negative) {
                // Tests before multiplying, so nothing overflows. Division truncates towards zero:
                // with result -922337203685477580, a digit 8 gives exactly the minimum, while a 9
                // saturates.
                if (result < (kMin + digit) / 10) {
                    result = kMin;
                    saturated = true;
                } else {
                    result = result * 10 - digit;
                }
            } else {
                // The mirrored test: after 922337203685477580 a digit 7 gives exactly the maximum
                // and an 8 saturates.
                if (result > (kMax - digit) / 10) {
                    result = kMax;
                    saturated = true;
                } else {
                    result = result * 10 + digit;
                }
            }
        }
        ++pos_;
    }
    value = result;
    return true;
}

// A line longer than the limit leaves its rest for the next read: with a limit of 3, "abcde"
// continues at d.
void TextScanner::skipLine(std::size_t maxChars) {
    std::size_t taken = 0;
    while (taken < maxChars && pos_ < text_.size()) {
        const char c = text_[pos_++];
        ++taken;
        // Tested after the position has moved, so the line break itself is consumed and counts
        // towards the limit.
        if (c == '\n') break;
    }
}

}  // namespace pelk::scene
