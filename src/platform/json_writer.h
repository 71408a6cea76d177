#pragma once
// A small streaming JSON writer: commas and nesting are kept track of, strings are escaped
// (UTF-8 passes through, invalid bytes become U+FFFD), numbers are written in their shortest
// decimal form.
#include <string>
#include <string_view>
#include <vector>

namespace rindle::platform {

class JsonWriter {
public:
    JsonWriter& beginObject();
    JsonWriter& endObject();
    JsonWriter& beginArray();
    JsonWriter& endArray();
    JsonWriter& key(std::string_view name);  // inside an object, before each value
    JsonWriter& string(std::string_view utf8);
    JsonWriter& number(double v);  // not finite: null
    JsonWriter& boolean(bool v);
    JsonWriter& null();

    const std::string& str() const { return out_; }

private:
    void beforeValue();
    std::string out_;
    std::vector<bool> first_;  // per open container: no element written yet
    bool afterKey_ = false;
};

// The text of a JSON string literal, quotes included.
std::string jsonQuote(std::string_view utf8);

}  // namespace rindle::platform
