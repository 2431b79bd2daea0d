#pragma once
// The one general exception class of the suite, and the rule that an inner
// failure's message is replaced by the outer operation's.
#include <stdexcept>
#include <string>
#include <utility>

class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    std::string Message() const { return what(); }
};

// A text that is no number ("'%s' ist kein gültiger Integerwert", ...).
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// An index outside a list; passed on unchanged by the callers that add no message.
class EListError : public Exception {
public:
    using Exception::Exception;
};

// A floating-point failure (logarithm of a non-positive number, overflow, division by zero).
class EMathError : public Exception {
public:
    using Exception::Exception;
};

// Runs body(); any exception thrown inside is replaced by Exception(message).
// Usage: return Guarded("Fehler in TStringArray.SetColCount", [&] { ... });
template <class Body>
auto Guarded(const char* message, Body&& body) -> decltype(body())
{
    try {
        return std::forward<Body>(body)();
    } catch (...) {
        throw Exception(message);
    }
}

// The text a top-level handler shows for an exception: its own message, except for the
// standard library's English words for exhausted memory, which become
// "Nicht genügend Arbeitsspeicher für diesen Vorgang".
std::string ExceptionText(const std::exception& e);
// "Nicht genügend Arbeitsspeicher für diesen Vorgang": also for a request refused before
// it runs because it could not be had in memory.
const char* OutOfMemoryText();

// "Fehler in " + className + "." + operation
std::string FailureMessage(const std::string& className, const std::string& operation);

// Replaces every "%s" of format by arg (the platform's message templates).
std::string FormatMessage(const std::string& format, const std::string& arg);
