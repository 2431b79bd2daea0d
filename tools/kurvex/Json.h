#pragma once
// A small JSON document: objects keep the order in which their members were set.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class JsonValue {
public:
    enum class Type { Null, Bool, Number, Integer, String, Array, Object };

    JsonValue() = default;
    static JsonValue Bool(bool v);
    static JsonValue Number(double v);   // NaN and infinities become null
    static JsonValue Integer(int64_t v);
    static JsonValue String(std::string utf8);
    static JsonValue Array();
    static JsonValue Object();

    JsonValue& Add(JsonValue item);                     // arrays
    JsonValue& Set(std::string key, JsonValue value);   // objects; returns *this

    // Indented by two blanks per level, ended by no line break.
    std::string Dump() const;
    // As it stands at that depth of an enclosing document.
    std::string Dump(int depth) const;

private:
    void DumpTo(std::string& out, int depth) const;

    Type type_ = Type::Null;
    bool bool_ = false;
    double number_ = 0;
    int64_t integer_ = 0;
    std::string string_;
    std::vector<JsonValue> items_;
    std::vector<std::pair<std::string, JsonValue>> members_;
};

// The text as a JSON string literal, quotes included.
std::string JsonQuote(const std::string& utf8);
