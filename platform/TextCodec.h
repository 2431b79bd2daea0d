#pragma once
// Cell texts and file contents are byte strings. On screen they are UTF-8 where they
// are valid UTF-8, else Windows-1252, so files written under the old single-byte code
// page show their umlauts.
#include <string>
#include <string_view>

class QString;

QString DecodeText(std::string_view bytes);
// For texts typed into edit fields: always UTF-8.
std::string EncodeText(const QString& text);
bool IsValidUtf8(std::string_view bytes);
