/*
 * Turns a text and its rectangle into positioned lines of regular and bold runs, measuring through
 * FontMetrics and drawing nothing. Parse resolves the bold tags into pieces, Layout settles the
 * font size, and LayoutAtSize does the work for one size: it splits the pieces into paragraphs,
 * has BreakParagraph fill the lines, then measures and aligns them. With best fit, LayoutAtSize
 * runs once per size tried, and its `fits` result steers the search. Positions are relative to the
 * rectangle's top-left corner.
 */
#include "platform/render/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace {

constexpr float kSlack = 0.01f;  // rectangles come in fractional pixels, widths in whole ones
constexpr int kLargestSize = 2048;

constexpr std::string_view kOpen = "<b>";
constexpr std::string_view kClose = "</b>";

// Appends to the last piece when the face is the same, so runs stay as long as they can.
void Append(std::vector<TextPiece>& pieces, std::string_view text, bool bold) {
    // No empty piece is ever stored, so a blank line is a line without pieces.
    if (text.empty()) return;
    if (!pieces.empty() && pieces.back().bold == bold)
        pieces.back().text.append(text);
    else
        pieces.push_back({std::string(text), bold});
}

void Append(std::vector<TextPiece>& pieces, const std::vector<TextPiece>& more) {
    for (const auto& p : more) Append(pieces, p.text, p.bold);
}

// Counts the lead byte and the UTF-8 continuation bytes (10xxxxxx) after it, so "é" gives 2. The
// result is at least 1 even on malformed input, which keeps the cutting loop moving.
size_t CodePointLength(std::string_view s, size_t at) {
    size_t n = 1;
    while (at + n < s.size() && (static_cast<unsigned char>(s[at + n]) & 0xC0) == 0x80) ++n;
    return n;
}

// A word (no spaces; may change face midway) or a stretch of spaces.
struct Token {
    bool space = false;
    std::vector<TextPiece> parts;
    float width = 0;
};

std::vector<Token> Tokenize(const std::vector<TextPiece>& paragraph, int size, FontMetrics& fonts) {
    std::vector<Token> tokens;
    for (const auto& piece : paragraph) {
        std::string_view s = piece.text;
        size_t i = 0;
        while (i < s.size()) {
            const bool space = s[i] == ' ';
            size_t j = i;
            while (j < s.size() && (s[j] == ' ') == space) ++j;
            // The last token goes on across a change of face: "ab<b>cd</b> e" gives the word "ab"
            // + "cd", a space and "e". Words and spaces therefore alternate.
            if (tokens.empty() || tokens.back().space != space) tokens.push_back({space, {}, 0});
            Append(tokens.back().parts, s.substr(i, j - i), piece.bold);
            i = j;
        }
    }
    // Measured only now, when neighbouring text of the same face has been joined into one part.
    for (auto& t : tokens)
        for (const auto& p : t.parts) t.width += static_cast<float>(fonts.Width(p.text, size, p.bold));
    return tokens;
}

// Greedy line filling: a word goes on the current line when it fits there, else it starts
// the next one; the spaces at a break are dropped. A word wider than the whole line is cut
// between characters.
std::vector<std::vector<TextPiece>> BreakParagraph(const std::vector<TextPiece>& paragraph, float width, bool wrap,
                                                   int size, FontMetrics& fonts) {
    std::vector<std::vector<TextPiece>> lines;
    std::vector<TextPiece> line;
    float lineWidth = 0;
    // True once the line holds more than leading spaces. No break happens before that, so a wide
    // first word does not leave an empty line above it.
    bool hasWord = false;
    // Spaces wait here until the next word shows whether they stay on the line or vanish at a
    // break.
    std::vector<TextPiece> spaces;
    float spacesWidth = 0;
    auto newLine = [&] {
        lines.push_back(std::move(line));
        line.clear();
        lineWidth = 0;
        hasWord = false;
        spaces.clear();
        spacesWidth = 0;
    };
    for (const auto& token : Tokenize(paragraph, size, fonts)) {
        if (token.space) {
            Append(spaces, token.parts);
            spacesWidth += token.width;
            continue;
        }
        // At width 100, a line of 60, a space of 5 and a word of 40 make 105: the word moves down
        // and the space is dropped.
        if (wrap && hasWord && lineWidth + spacesWidth + token.width > width + kSlack) newLine();
        Append(line, spaces);
        lineWidth += spacesWidth;
        spaces.clear();
        spacesWidth = 0;
        // Still too wide, even after a possible break.
        if (wrap && lineWidth + token.width > width + kSlack) {
            for (const auto& part : token.parts) {
                for (size_t i = 0; i < part.text.size();) {
                    const size_t n = CodePointLength(part.text, i);
                    const std::string_view ch(part.text.data() + i, n);
                    const auto w = static_cast<float>(fonts.Width(ch, size, part.bold));
                    // Each line takes at least one character, so one wider than the rectangle
                    // stands alone instead of breaking forever.
                    if (hasWord && lineWidth + w > width + kSlack) newLine();
                    Append(line, ch, part.bold);
                    lineWidth += w;
                    hasWord = true;
                    i += n;
                }
            }
        } else {
            Append(line, token.parts);
            lineWidth += token.width;
            hasWord = true;
        }
    }
    lines.push_back(std::move(line));  // trailing spaces are left out
    return lines;
}

}  // namespace

std::string TextLineLayout::Text() const {
    std::string s;
    for (const auto& r : runs) s += r.text;
    return s;
}

std::vector<TextPiece> TextLayout::Parse(std::string_view text, bool richText, bool bold) {
    std::vector<TextPiece> pieces;
    if (!richText) {
        Append(pieces, text, bold);
        return pieces;
    }
    // Pair the tags first: an opening tag matches the next free closing one.
    std::vector<std::pair<size_t, size_t>> tags;  // position, length of the tags that count
    // Indices into `tags` of the openings still waiting for a partner, innermost last.
    std::vector<size_t> open;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text.substr(i, kOpen.size()) == kOpen) {
            // Length 0 marks the tag as unclosed until a closing one fills it in. In
            // "<b>a<b>b</b>" the closing tag pairs with the second opening, so "<b>a" stays
            // literal and "b" is bold.
            open.push_back(tags.size());
            tags.push_back({i, 0});
            i += kOpen.size() - 1;
        } else if (text.substr(i, kClose.size()) == kClose && !open.empty()) {
            tags[open.back()].second = kOpen.size();
            open.pop_back();
            tags.push_back({i, kClose.size()});
            i += kClose.size() - 1;
        }
    }
    int depth = 0;
    size_t from = 0;
    for (const auto& [at, length] : tags) {
        if (length == 0) continue;  // an opening tag nobody closed: plain text
        Append(pieces, text.substr(from, at - from), bold || depth > 0);
        // The two tags differ in length, 3 against 4, which tells them apart here. Counting depth
        // keeps nested text bold until the outermost pair closes.
        depth += length == kOpen.size() ? 1 : -1;
        from = at + length;
    }
    Append(pieces, text.substr(from), bold || depth > 0);
    return pieces;
}

TextLayoutResult TextLayout::Layout(const TextDraw& text, FontMetrics& fonts) {
    // Rounds to whole pixels and keeps the size within 1 to kLargestSize.
    const auto pixels = [](float v) { return std::clamp(static_cast<int>(std::lround(v)), 1, kLargestSize); };
    if (!fonts.Available()) return {pixels(text.fontSize), {}, 0, 0, false};
    const auto pieces = Parse(text.text, text.richText, text.bold);
    if (!text.bestFit) return LayoutAtSize(pieces, text, pixels(text.fontSize), fonts);

    // Whether a text fits only gets worse as it grows, so the largest fitting size is a
    // binary search away; when even the smallest does not fit, the smallest it is.
    const int smallest = pixels(std::min(text.minSize, text.maxSize));
    // Taking min and max accepts the two limits in either order.
    int lo = smallest, hi = pixels(std::max(text.minSize, text.maxSize));
    std::optional<TextLayoutResult> best;
    while (lo <= hi) {
        const int mid = lo + (hi - lo) / 2;
        auto r = LayoutAtSize(pieces, text, mid, fonts);
        if (r.fits) {
            // `lo` only rises, so a later fit is always a larger one. From 10 to 40 the first try
            // is 25; if it fits, the next is 33, otherwise 17.
            best = std::move(r);
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return best ? std::move(*best) : LayoutAtSize(pieces, text, smallest, fonts);
}

TextLayoutResult TextLayout::LayoutAtSize(const std::vector<TextPiece>& pieces, const TextDraw& text, int size,
                                          FontMetrics& fonts) {
    TextLayoutResult out;
    out.fontSize = size;
    const float width = text.rect.width, height = text.rect.height;

    // Paragraphs at explicit line breaks ("\r\n" counts as one).
    std::vector<std::vector<TextPiece>> paragraphs(1);
    for (const auto& piece : pieces) {
        std::string_view s = piece.text;
        size_t from = 0;
        // Runs one past the end so that the rest of the piece is flushed too. Only a real "\n"
        // opens a new paragraph, so "a\n" gives "a" and a blank line.
        for (size_t i = 0; i <= s.size(); ++i) {
            if (i < s.size() && s[i] != '\n') continue;
            size_t end = i;
            if (end > from && s[end - 1] == '\r') --end;
            Append(paragraphs.back(), s.substr(from, end - from), piece.bold);
            if (i < s.size()) paragraphs.emplace_back();
            from = i + 1;
        }
    }
    // The list starts with one paragraph, which would give an empty text a line and a height.
    if (text.text.empty()) paragraphs.clear();

    for (const auto& paragraph : paragraphs) {
        for (auto& pieceLine : BreakParagraph(paragraph, width, text.wrap, size, fonts)) {
            TextLineLayout line;
            for (auto& p : pieceLine) {
                // Measured again as a whole run, since breaking added up the widths of separate
                // words or characters. The width is taken before the text is moved out.
                const auto w = static_cast<float>(fonts.Width(p.text, size, p.bold));
                line.runs.push_back({std::move(p.text), p.bold, line.width, w});
                line.width += w;
            }
            out.lines.push_back(std::move(line));
        }
    }

    const float step = static_cast<float>(fonts.LineSkip(size)) * text.lineSpacing;
    const auto lineHeight = static_cast<float>(fonts.Height(size));
    const auto n = static_cast<float>(out.lines.size());
    // The last line adds its full height, not a step: three lines with step 24 and height 20 take
    // 2 * 24 + 20 = 68. The maximum keeps a negative spacing from going below one line.
    out.height = out.lines.empty() ? 0 : std::max(lineHeight, step * (n - 1) + lineHeight);
    // Goes negative when the text is taller than the rectangle: 68 in 50, centred, starts at -9
    // and sticks out equally at both ends.
    float top = 0;
    if (text.vAlign == VerticalAlign::Middle)
        top = (height - out.height) / 2;
    else if (text.vAlign == VerticalAlign::Bottom)
        top = height - out.height;
    out.fits = out.height <= height + kSlack;
    for (size_t i = 0; i < out.lines.size(); ++i) {
        auto& line = out.lines[i];
        out.width = std::max(out.width, line.width);
        // A word cut between characters does not count against the fit, only a line that is still
        // too wide, as happens without wrapping.
        if (line.width > width + kSlack) out.fits = false;
        if (text.hAlign == HorizontalAlign::Center)
            line.x = (width - line.width) / 2;
        else if (text.hAlign == HorizontalAlign::Right)
            line.x = width - line.width;
        line.y = top + step * static_cast<float>(i);
    }
    return out;
}
