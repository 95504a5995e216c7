#pragma once
// The outcome of loading, checking or building content: ok, or one message that names the file, the
// object, the component and the field, e.g.
//   content/scenes/Level1.json: object 'Van/Wheels/FL', component 'Wheel', field 'dust': no object at path 'Dustt'
#include <string>

namespace engine {

struct ContentResult {
    bool ok = true;
    std::string message;

    static ContentResult success() { return {}; }
    static ContentResult failure(std::string message) { return {false, std::move(message)}; }
    explicit operator bool() const { return ok; }
};

/// Where in the content a message points. Empty parts are left out of the message.
struct ContentLocation {
    std::string file;       // "content/scenes/Level1.json"
    std::string object;     // path of names from the file's root: "Van/Wheels/FL"
    std::string component;  // the component's type, or "components[2]" when it has none
    std::string field;      // a serialized field, with a sub-path inside it: "parts[2].mesh"
    std::string key;        // an object's own key ("layer", "template") or a file's top-level key

    static ContentLocation inFile(std::string file) { return {std::move(file), {}, {}, {}, {}}; }
    ContentLocation withKey(std::string k) const {
        ContentLocation at = *this;
        at.key = std::move(k);
        return at;
    }
    ContentLocation withField(std::string f) const {
        ContentLocation at = *this;
        at.field = std::move(f);
        return at;
    }

    std::string format(const std::string& message) const {
        std::string s = file;
        const char* sep = ": ";
        auto part = [&](const char* what, const std::string& value) {
            if (value.empty()) return;
            s += sep;
            s += what;
            s += " '" + value + "'";
            sep = ", ";
        };
        part("object", object);
        part("component", component);
        part("field", field);
        part("key", key);
        return s + ": " + message;
    }
};

}  // namespace engine
