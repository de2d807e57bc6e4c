// CompositeFormat: one pass over the composite text, items filled as they come.
// Depends on Culture, NumberStyle and the engine log. Stops at the first fault, which
// is then the one line the log gets.
#include "platform/culture/CompositeFormat.h"

#include "platform/culture/NumberStyle.h"
#include "platform/engine/Log.h"

namespace platform::culture {

namespace {

// More than this is a typo, not an argument list.
constexpr std::size_t MaxIndexDigits = 6;

bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

CompositeFormat::CompositeFormat(const Culture& culture, std::string_view composite, std::span<const FormatArg> args)
    : culture_(culture), composite_(composite), args_(args) {}

std::string CompositeFormat::Apply(const Culture& culture, std::string_view composite,
                                   std::span<const FormatArg> args) {
    CompositeFormat format(culture, composite, args);
    if (std::optional<std::string> problem = format.Run()) {
        Log::Write("Cannot format \"" + std::string(composite) + "\": " + *problem);
        return std::string(composite);
    }
    return std::move(format.out_);
}

void CompositeFormat::ApplyTo(std::string& out, const Culture& culture, std::string_view composite,
                              std::span<const FormatArg> args) {
    CompositeFormat format(culture, composite, args);
    out.clear();
    format.out_.swap(out);
    std::optional<std::string> problem = format.Run();
    format.out_.swap(out);
    if (problem) {
        Log::Write("Cannot format \"" + std::string(composite) + "\": " + *problem);
        out.assign(composite);
    }
}

std::optional<std::string> CompositeFormat::Run() {
    // A text too long for the string's own buffer needs the heap anyway; one reservation
    // spares it the regrowth. A short one stays off the heap.
    if (composite_.size() > out_.capacity()) out_.reserve(composite_.size() + 16);
    while (at_ < composite_.size()) {
        const std::size_t brace = composite_.find_first_of("{}", at_);
        out_ += composite_.substr(at_, brace - at_);
        if (brace == std::string_view::npos) break;
        at_ = brace;
        const char c = composite_[at_];
        const bool doubled = at_ + 1 < composite_.size() && composite_[at_ + 1] == c;
        if (doubled) {
            out_ += c;
            at_ += 2;
        } else if (c == '}') {
            return "a '}' at " + std::to_string(at_) + " closes nothing (write \"}}\" for a brace)";
        } else if (std::optional<std::string> problem = Item()) {
            return problem;
        }
    }
    return std::nullopt;
}

// One "{index[:format]}" starting at the '{' under at_.
std::optional<std::string> CompositeFormat::Item() {
    const std::size_t start = at_++;
    std::size_t index = 0;
    std::size_t digits = 0;
    while (at_ < composite_.size() && IsAsciiDigit(composite_[at_]) && digits < MaxIndexDigits) {
        index = index * 10 + static_cast<std::size_t>(composite_[at_++] - '0');
        ++digits;
    }
    std::string_view format;
    if (digits > 0 && at_ < composite_.size() && composite_[at_] == ':') {
        const std::size_t close = composite_.find_first_of("{}", ++at_);
        if (close != std::string_view::npos && composite_[close] == '}') {
            format = composite_.substr(at_, close - at_);
            at_ = close;
        }
    }
    if (digits == 0 || at_ >= composite_.size() || composite_[at_] != '}') {
        return "malformed item at " + std::to_string(start) + " (write \"{{\" for a brace)";
    }
    ++at_;
    return AppendArgument(index, format);
}

std::optional<std::string> CompositeFormat::AppendArgument(std::size_t index, std::string_view format) {
    if (index >= args_.size()) {
        return "no argument {" + std::to_string(index) + "}, " + std::to_string(args_.size()) + " given";
    }
    const FormatArg& arg = args_[index];
    // Text shows as it is whatever the format asks; formats only shape numbers.
    if (arg.GetKind() == FormatArg::Kind::Text) {
        out_ += arg.Text();
        return std::nullopt;
    }
    const std::optional<NumberStyle> style = NumberStyle::Parse(format);
    if (!style) return "unknown number format \"" + std::string(format) + "\"";
    if (!culture_.AppendNumber(out_, arg, *style)) {
        return "format \"" + std::string(format) + "\" does not apply to argument {" + std::to_string(index) + "}";
    }
    return std::nullopt;
}

}  // namespace platform::culture
