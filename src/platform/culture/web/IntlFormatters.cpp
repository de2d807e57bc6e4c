// IntlFormatters: the separators are read once per culture; each number is one call into
// Intl.NumberFormat (formatters cached by their options on the JS side). Rounding is halves
// away from zero, Intl's default; reals travel as their shortest text, so Intl never sees the
// binary noise behind 0.1. The invariant culture is en-US's digits with ',' '.' and '/'.
#include "platform/culture/web/IntlFormatters.h"

#include <emscripten.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/culture/DatePattern.h"
#include "platform/engine/RealText.h"

namespace platform::culture {

namespace {

// Which separator of `tag`'s numbers (0 group, 1 decimal) or dates (2); "" when Intl has none.
// clang-format off
EM_JS(char*, app_intl_separator, (const char* tag, int which), {
    try {
        var locale = UTF8ToString(tag);
        var parts;
        if (which == 2) {
            parts = new Intl.DateTimeFormat(locale, {year : 'numeric', month : '2-digit', day : '2-digit'})
                        .formatToParts(new Date(2001, 10, 22));
        } else {
            parts = new Intl.NumberFormat(locale, {numberingSystem : 'latn'}).formatToParts(1234567.5);
        }
        var wanted = which == 0 ? 'group' : (which == 1 ? 'decimal' : 'literal');
        var text = '';
        for (var i = 0; i < parts.length; i++) {
            if (parts[i].type == wanted) { text = parts[i].value; break; }
        }
        var size = lengthBytesUTF8(text) + 1;
        var out = _malloc(size);
        stringToUTF8(text, out, size);
        return out;
    } catch (e) {
        return 0;
    }
});
// clang-format on

// Whether Intl knows `tag`'s language (it falls back to its default locale quietly otherwise).
// clang-format off
EM_JS(int, app_intl_knows, (const char* tag), {
    try {
        var wanted = UTF8ToString(tag);
        var found = Intl.NumberFormat.supportedLocalesOf([wanted]);
        return found.length > 0 ? 1 : 0;
    } catch (e) {
        return 0;
    }
});
// clang-format on

// `value` (decimal text, exact) formatted with the given digits; NULL when Intl refuses.
// clang-format off
EM_JS(char*, app_intl_number, (const char* tag, const char* value, int grouping, int minInt, int minFrac,
                                     int maxFrac), {
    try {
        var locale = UTF8ToString(tag);
        var key = locale + '|' + grouping + '|' + minInt + '|' + minFrac + '|' + maxFrac;
        var cache = Module.appNumberFormats || (Module.appNumberFormats = {});
        var format = cache[key];
        if (!format) {
            var options = {
                numberingSystem : 'latn',
                useGrouping : grouping != 0,
                minimumIntegerDigits : Math.max(1, Math.min(minInt, 21)),
                minimumFractionDigits : Math.min(minFrac, 20),
                maximumFractionDigits : Math.min(Math.max(maxFrac, minFrac), 20)
            };
            try {
                // A negative number that rounds to zero reads "0", not "-0".
                format = new Intl.NumberFormat(locale, Object.assign({signDisplay : 'negative'}, options));
            } catch (e) {
                format = new Intl.NumberFormat(locale, options);
            }
            cache[key] = format;
        }
        var text = UTF8ToString(value);
        var exact = /^-?[0-9]+$/.test(text) ? BigInt(text) : text;
        var shown;
        try {
            shown = format.format(exact);
        } catch (e) {
            shown = format.format(Number(text));
        }
        var size = lengthBytesUTF8(shown) + 1;
        var out = _malloc(size);
        stringToUTF8(shown, out, size);
        return out;
    } catch (e) {
        return 0;
    }
});
// clang-format on

std::optional<std::string> TakeText(char* raw) {
    if (!raw) return std::nullopt;
    std::string text(raw);
    std::free(raw);
    return text;
}

std::string Separator(const std::string& tag, int which, const char* fallback) {
    const std::optional<std::string> text = TakeText(app_intl_separator(tag.c_str(), which));
    return text && !text->empty() ? *text : fallback;
}

// "de_DE" as Intl writes it: "de-DE".
std::string TagOf(const std::string& localeId) {
    std::string tag = localeId;
    for (char& c : tag) {
        if (c == '_') c = '-';
    }
    return tag;
}

// A custom digit pattern's digits: "#,##0.0#" groups, at least 1 integer digit, 1 to 2 decimals.
struct Digits {
    bool grouping = false;
    int minInt = 0;
    int minFrac = 0;
    int maxFrac = 0;
};

Digits DigitsOf(std::string_view pattern) {
    Digits d;
    const std::size_t point = pattern.find('.');
    const std::string_view whole = pattern.substr(0, point);
    d.grouping = whole.find(',') != std::string_view::npos;
    for (char c : whole) d.minInt += c == '0';
    if (point != std::string_view::npos) {
        for (char c : pattern.substr(point + 1)) {
            d.minFrac += c == '0';
            d.maxFrac += c == '0' || c == '#';
        }
    }
    return d;
}

// The exponent form the desktop writes for very large and small reals: "1.5E+21".
std::string Exponent(double value, const std::string& decimal) {
    std::string text = RealText::Scientific(value);
    const std::size_t e = text.find('e');
    if (e == std::string::npos) return text;
    std::string mantissa = text.substr(0, e);
    if (const std::size_t point = mantissa.find('.'); point != std::string::npos) mantissa.replace(point, 1, decimal);
    return mantissa + "E" + text.substr(e + 1);
}

bool NeedsExponent(double value) {
    if (value == 0.0 || !std::isfinite(value)) return false;
    const double magnitude = std::fabs(value);
    return magnitude >= 1e15 || magnitude < 1e-5;
}

std::string TwoDigits(int value) { return (value < 10 ? "0" : "") + std::to_string(value); }

}  // namespace

std::unique_ptr<Formatters> Formatters::Open(const std::string& localeId, std::string& problem) {
    return IntlFormatters::Open(localeId, problem);
}

IntlFormatters::IntlFormatters(std::string tag, std::string group, std::string decimal, std::string date)
    : tag_(std::move(tag)), group_(std::move(group)), decimal_(std::move(decimal)), date_(std::move(date)) {}

std::unique_ptr<IntlFormatters> IntlFormatters::Open(const std::string& localeId, std::string& problem) {
    if (localeId.empty()) {
        return std::unique_ptr<IntlFormatters>(new IntlFormatters("en-US", ",", ".", "/"));
    }
    const std::string tag = TagOf(localeId);
    if (!app_intl_knows(tag.c_str())) {
        problem = "the browser has no data for its language";
        return nullptr;
    }
    return std::unique_ptr<IntlFormatters>(
        new IntlFormatters(tag, Separator(tag, 0, ","), Separator(tag, 1, "."), Separator(tag, 2, "/")));
}

bool IntlFormatters::AppendNumber(std::string& out, const FormatArg& arg, const NumberStyle& style) {
    if (arg.GetKind() == FormatArg::Kind::Text) return false;
    std::string value;
    if (arg.GetKind() == FormatArg::Kind::Signed) {
        value = std::to_string(arg.Signed());
    } else if (arg.GetKind() == FormatArg::Kind::Unsigned) {
        value = std::to_string(arg.Unsigned());
    } else {
        if (!std::isfinite(arg.Real())) return false;
        value = RealText::Shortest(arg.Real());
    }
    Digits d;
    switch (style.GetKind()) {
        case NumberStyle::Kind::General:
            if (arg.IsReal() && NeedsExponent(arg.Real())) {
                out += Exponent(arg.Real(), decimal_);
                return true;
            }
            d = {false, 1, 0, 20};
            break;
        case NumberStyle::Kind::Grouped:
            d = {true, 1, style.Digits(), style.Digits()};
            break;
        case NumberStyle::Kind::Padded:
            if (!arg.IsInteger()) return false;  // zero padding has no meaning for a fraction
            d = {false, style.Digits(), 0, 0};
            break;
        case NumberStyle::Kind::Custom:
            d = DigitsOf(style.Pattern());
            break;
    }
    const std::optional<std::string> text =
        TakeText(app_intl_number(tag_.c_str(), value.c_str(), d.grouping, d.minInt, d.minFrac, d.maxFrac));
    if (!text) return false;
    out += *text;
    return true;
}

bool IntlFormatters::AppendDate(std::string& out, const CivilDate& date, std::string_view pattern) {
    const std::optional<std::string> fields = DatePattern::ToIcu(pattern, date_);
    if (!fields) return false;
    // The same pattern language as the desktop's: letters are fields, quoted runs literal.
    std::string text;
    const std::string& p = *fields;
    for (std::size_t i = 0; i < p.size();) {
        const char c = p[i];
        if (c == '\'') {
            // '' is a quote; inside a quoted run, '' is a quote too.
            ++i;
            if (i < p.size() && p[i] == '\'') {
                text += '\'';
                ++i;
                continue;
            }
            while (i < p.size()) {
                if (p[i] == '\'' && i + 1 < p.size() && p[i + 1] == '\'') {
                    text += '\'';
                    i += 2;
                } else if (p[i] == '\'') {
                    ++i;
                    break;
                } else {
                    text += p[i++];
                }
            }
            continue;
        }
        const std::size_t end = p.find_first_not_of(c, i);
        const std::size_t count = (end == std::string::npos ? p.size() : end) - i;
        if (c == 'd') {
            text += count >= 2 ? TwoDigits(date.Day()) : std::to_string(date.Day());
        } else if (c == 'M') {
            text += count >= 2 ? TwoDigits(date.Month()) : std::to_string(date.Month());
        } else if (c == 'y') {
            std::string year = std::to_string(date.Year());
            if (count == 2) {
                year = TwoDigits(date.Year() % 100);
            } else if (year.size() < count) {
                year.insert(0, count - year.size(), '0');
            }
            text += year;
        } else {
            text.append(count, c);
        }
        i += count;
    }
    out += text;
    return true;
}

}  // namespace platform::culture
