// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/date_time_tokens.h"

#include "text/utf8.h"

#include <array>
#include <cstddef>
#include <optional>

namespace brimtag {
namespace {

using kind = date_time_token_kind;

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool starts_with_ignoring_case(std::string_view text, std::size_t at, std::string_view word) {
    if (text.size() - at < word.size()) {
        return false;
    }
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (lower(text[at + i]) != word[i]) {
            return false;
        }
    }
    return true;
}

// The tokens that are runs of one letter, longest first for each letter. A longer run
// is read as the longest token and the rest of the run starts the next token, so "yyy"
// is yy followed by y.
struct run_token {
    char letter;
    std::size_t length;
    kind value;
};

constexpr std::array run_tokens{
    run_token{'y', 4, kind::year4},
    run_token{'y', 2, kind::year2},
    run_token{'y', 1, kind::day_of_year},
    run_token{'q', 1, kind::quarter},
    run_token{'m', 4, kind::month_full_name},
    run_token{'m', 3, kind::month_short_name},
    run_token{'m', 2, kind::month2},
    run_token{'m', 1, kind::month},
    run_token{'d', 6, kind::long_date},
    run_token{'d', 5, kind::short_date},
    run_token{'d', 4, kind::day_full_name},
    run_token{'d', 3, kind::day_short_name},
    run_token{'d', 2, kind::day2},
    run_token{'d', 1, kind::day},
    run_token{'w', 2, kind::week_of_year},
    run_token{'w', 1, kind::weekday},
    run_token{'h', 2, kind::hour2},
    run_token{'h', 1, kind::hour},
    run_token{'n', 2, kind::minute2},
    run_token{'n', 1, kind::minute},
    run_token{'s', 2, kind::second2},
    run_token{'s', 1, kind::second},
    run_token{'t', 5, kind::time},
    run_token{'c', 1, kind::general},
};

// The longest token of the table: a run is never counted beyond it, so a format of one
// letter repeated (or of "%" repeated) is read in linear time, not one whole run a token.
constexpr std::size_t longest_run = 6;

std::size_t run_length(std::string_view format, std::size_t at, char letter) {
    std::size_t end = at;
    while (end < format.size() && end - at < longest_run && lower(format[end]) == letter) {
        ++end;
    }
    return end - at;
}

std::optional<run_token> run_token_at(std::string_view format, std::size_t at) {
    const char letter = lower(format[at]);
    const std::size_t available = run_length(format, at, letter);
    for (const run_token& candidate : run_tokens) {
        if (candidate.letter == letter && candidate.length <= available) {
            return candidate;
        }
    }
    return std::nullopt;
}

// Separators and literals stand between tokens without breaking the tie of a minute to
// its hour: "hh:mm" and "hh mm" show minutes.
bool is_value_token(kind k) {
    return k != kind::literal && k != kind::date_separator && k != kind::time_separator;
}

class format_reader {
public:
    explicit format_reader(std::string_view format) : format_(format) {}

    std::vector<date_time_token> read() {
        while (at_ < format_.size()) {
            read_one();
        }
        return std::move(tokens_);
    }

private:
    void read_one() {
        const char c = format_[at_];
        if (c == '\\') {
            read_escape();
        } else if (c == '"') {
            read_quoted();
        } else if (c == '/') {
            push(kind::date_separator);
            ++at_;
        } else if (c == ':') {
            push(kind::time_separator);
            ++at_;
        } else if (!read_half_of_day() && !read_run()) {
            const std::size_t length = utf8_sequence_length(format_, at_);
            push_literal(format_.substr(at_, length));
            at_ += length;
        }
    }

    // A backslash makes the next character (a whole UTF-8 character) literal. A
    // backslash at the very end has nothing to protect and is kept as it is.
    void read_escape() {
        ++at_;
        if (at_ >= format_.size()) {
            push_literal("\\");
            return;
        }
        const std::size_t length = utf8_sequence_length(format_, at_);
        push_literal(format_.substr(at_, length));
        at_ += length;
    }

    // Text between double quotes is literal; a quote that is never closed makes the rest
    // of the format literal, so no character of the user's text is lost.
    void read_quoted() {
        ++at_;
        const std::size_t close = format_.find('"', at_);
        const std::size_t end = close == std::string_view::npos ? format_.size() : close;
        push_literal(format_.substr(at_, end - at_));
        at_ = close == std::string_view::npos ? end : end + 1;
    }

    // AM/PM, A/P and AMPM in any mix of cases; the halves keep the letters as written.
    bool read_half_of_day() {
        if (starts_with_ignoring_case(format_, at_, "am/pm")) {
            push_half(format_.substr(at_, 2), format_.substr(at_ + 3, 2));
            at_ += 5;
            return true;
        }
        if (starts_with_ignoring_case(format_, at_, "ampm")) {
            push(kind::locale_half);
            at_ += 4;
            return true;
        }
        if (starts_with_ignoring_case(format_, at_, "a/p")) {
            push_half(format_.substr(at_, 1), format_.substr(at_ + 2, 1));
            at_ += 3;
            return true;
        }
        return false;
    }

    bool read_run() {
        const std::optional<run_token> found = run_token_at(format_, at_);
        if (!found) {
            return false;
        }
        kind value = found->value;
        if ((value == kind::month || value == kind::month2) && follows_hour()) {
            value = value == kind::month ? kind::minute : kind::minute2;
        }
        push(value);
        at_ += found->length;
        return true;
    }

    bool follows_hour() const {
        for (auto it = tokens_.rbegin(); it != tokens_.rend(); ++it) {
            if (is_value_token(it->kind)) {
                return it->kind == kind::hour || it->kind == kind::hour2;
            }
        }
        return false;
    }

    void push(kind k) { tokens_.push_back({k, {}, {}}); }

    void push_literal(std::string_view text) {
        if (!tokens_.empty() && tokens_.back().kind == kind::literal) {
            tokens_.back().text += text;
        } else {
            tokens_.push_back({kind::literal, std::string(text), {}});
        }
    }

    void push_half(std::string_view morning, std::string_view afternoon) {
        tokens_.push_back({kind::half_of_day, std::string(morning), std::string(afternoon)});
    }

    std::string_view format_;
    std::size_t at_ = 0;
    std::vector<date_time_token> tokens_;
};

} // namespace

std::vector<date_time_token> read_date_time_format(std::string_view format) {
    return format_reader(format).read();
}

bool uses_twelve_hour_clock(const std::vector<date_time_token>& tokens) {
    for (const date_time_token& token : tokens) {
        if (token.kind == kind::half_of_day || token.kind == kind::locale_half) {
            return true;
        }
    }
    return false;
}

} // namespace brimtag
