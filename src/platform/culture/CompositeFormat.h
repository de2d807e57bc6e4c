// CompositeFormat: fills a composite format text ("Difficulity: {1}  Accuracy: {0:0.##}%")
// with its arguments under a culture. Depends on Culture and the engine log. Items are
// "{index}" or "{index:format}"; "{{" and "}}" are literal braces. Alignment ("{0,5}") is
// left out. Any fault writes one log line and gives back the composite text unchanged.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/culture/Culture.h"
#include "platform/culture/FormatArg.h"

namespace platform::culture {

class CompositeFormat {
public:
    static std::string Apply(const Culture& culture, std::string_view composite, std::span<const FormatArg> args);
    // The same into `out`, whose storage is reused: a caller that keeps one string per label
    // formats without allocating once the string has grown to its longest text.
    static void ApplyTo(std::string& out, const Culture& culture, std::string_view composite,
                        std::span<const FormatArg> args);

private:
    CompositeFormat(const Culture& culture, std::string_view composite, std::span<const FormatArg> args);

    // Each returns the problem, or nullopt when all went well.
    std::optional<std::string> Run();
    std::optional<std::string> Item();
    std::optional<std::string> AppendArgument(std::size_t index, std::string_view format);

    const Culture& culture_;
    std::string_view composite_;
    std::span<const FormatArg> args_;
    std::size_t at_ = 0;
    std::string out_;
};

}  // namespace platform::culture
