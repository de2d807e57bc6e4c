// CommandLine: the words after the command name, read as positional arguments and
// --name value options. Unknown options are reported, not ignored, and so is an option given
// twice unless it is one the command takes many of: a script's second --seed is a mistake, not
// a choice between two.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace spectrail::app {

class CommandLine {
public:
    // `valued` options take the next word; `flags` take none; `repeatable` names the valued
    // options that may come more than once.
    CommandLine(const std::vector<std::string>& words, const std::set<std::string>& valued,
                const std::set<std::string>& flags, const std::set<std::string>& repeatable = {});

    bool Ok() const { return error_.empty(); }
    const std::string& Error() const { return error_; }
    const std::vector<std::string>& Positional() const { return positional_; }
    bool Has(const std::string& name) const { return values_.count(name) != 0; }
    // The last value given for the option.
    std::optional<std::string> Value(const std::string& name) const;
    // Every value given for a repeatable option, in order.
    std::vector<std::string> Values(const std::string& name) const;
    // The option as a number; false (with Error set) when it is there but not a number.
    bool Number(const std::string& name, double& out);
    // The option as a whole number from 0 to 2^64 - 1, written in decimal digits only ("1.5",
    // "1e30", "-1" and "0x10" are refused); false (with Error set) when it is there but not one.
    bool WholeNumber(const std::string& name, uint64_t& out);

    // False (with Error set) when the option was given an empty word: "" names no folder.
    bool NotEmpty(const std::string& name);

private:
    std::vector<std::string> positional_;
    std::map<std::string, std::string> values_;
    std::map<std::string, std::vector<std::string>> repeated_;
    std::string error_;
};

}  // namespace spectrail::app
