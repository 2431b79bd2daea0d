/*
 * A tree of JSON values and its writer. The static functions each make a value of one type, Add
 * and Set grow arrays and objects, and Dump walks the finished tree through the recursive DumpTo,
 * appending to a single string. Strings and member keys share the quoting in JsonQuote.
 */
#include "tools/kurvex/Json.h"

#include <charconv>
#include <cmath>
#include <cstdio>

JsonValue JsonValue::Bool(bool v)
{
    JsonValue j;
    j.type_ = Type::Bool;
    j.bool_ = v;
    return j;
}

// JSON has no notation for NaN or infinity, so such a value keeps the default type, Null.
JsonValue JsonValue::Number(double v)
{
    JsonValue j;
    if (std::isfinite(v)) {
        j.type_ = Type::Number;
        j.number_ = v;
    }
    return j;
}

// Kept apart from Number because a double cannot hold every 64-bit integer: 9007199254740993 would
// turn into 9007199254740992.
JsonValue JsonValue::Integer(int64_t v)
{
    JsonValue j;
    j.type_ = Type::Integer;
    j.integer_ = v;
    return j;
}

JsonValue JsonValue::String(std::string utf8)
{
    JsonValue j;
    j.type_ = Type::String;
    j.string_ = std::move(utf8);
    return j;
}

JsonValue JsonValue::Array()
{
    JsonValue j;
    j.type_ = Type::Array;
    return j;
}

JsonValue JsonValue::Object()
{
    JsonValue j;
    j.type_ = Type::Object;
    return j;
}

JsonValue& JsonValue::Add(JsonValue item)
{
    items_.push_back(std::move(item));
    return *this;
}

// Appends without searching for the key, so callers must set each key once; a repeated key would
// be written twice.
JsonValue& JsonValue::Set(std::string key, JsonValue value)
{
    members_.emplace_back(std::move(key), std::move(value));
    return *this;
}

std::string JsonQuote(const std::string& utf8)
{
    std::string out = "\"";
    for (const char ch : utf8) {
        // Where char is signed, the bytes of a multi-byte UTF-8 character are negative and would
        // pass the test for control characters below; as unsigned they are copied unchanged.
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += ch;
            }
        }
    }
    out += '"';
    return out;
}

std::string JsonValue::Dump() const
{
    std::string out;
    DumpTo(out, 0);
    return out;
}

// The depth indents the following lines, not the first: at depth 1, members get four blanks and
// the closing brace two.
std::string JsonValue::Dump(int depth) const
{
    std::string out;
    DumpTo(out, depth);
    return out;
}

void JsonValue::DumpTo(std::string& out, int depth) const
{
    auto newline = [&](int d) {
        out += '\n';
        out.append(static_cast<size_t>(d) * 2, ' ');
    };
    switch (type_) {
    case Type::Null: out += "null"; break;
    case Type::Bool: out += bool_ ? "true" : "false"; break;
    case Type::Number: {
        char buf[64];
        // to_chars writes no terminating null, hence the append up to r.ptr. A whole number such
        // as 5.0 comes out as 5.
        const auto r = std::to_chars(buf, buf + sizeof buf, number_);   // shortest text that reads back exactly
        out.append(buf, r.ptr);
        break;
    }
    case Type::Integer: out += std::to_string(integer_); break;
    case Type::String: out += JsonQuote(string_); break;
    case Type::Array:
        if (items_.empty()) {
            out += "[]";
            break;
        }
        out += '[';
        for (size_t i = 0; i < items_.size(); ++i) {
            if (i > 0)
                out += ',';
            newline(depth + 1);
            items_[i].DumpTo(out, depth + 1);
        }
        newline(depth);
        out += ']';
        break;
    case Type::Object:
        if (members_.empty()) {
            out += "{}";
            break;
        }
        out += '{';
        for (size_t i = 0; i < members_.size(); ++i) {
            if (i > 0)
                out += ',';
            newline(depth + 1);
            out += JsonQuote(members_[i].first);
            out += ": ";
            members_[i].second.DumpTo(out, depth + 1);
        }
        newline(depth);
        out += '}';
        break;
    }
}
