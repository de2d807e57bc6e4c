// Resources: the app's built-in object templates, stored by name. A template is a function
// that builds a fresh object (with its components and children) from stored values, so
// "load the template and create an object from it" is one call.
#pragma once

#include <functional>
#include <map>
#include <string>

namespace platform {

class Engine;
class Object;

class Resources {
public:
    using Template = std::function<Object&(Engine&)>;

    void Register(const std::string& name, Template build);
    bool Has(const std::string& name) const;
    // Builds an object from the named template; nullptr (and one log line) when there is none.
    Object* Instantiate(Engine& engine, const std::string& name) const;

private:
    std::map<std::string, Template> templates_;
};

}  // namespace platform
