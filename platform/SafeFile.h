#pragma once
// Writes a whole file through a temporary file in the same folder and a rename, so
// that a failed write never destroys the previous file.
#include <string>
#include <string_view>

// Throws Exception("Die Datei <name> konnte nicht geschrieben werden: <reason>") on failure;
// the old file, if any, is then unchanged and the temporary file removed.
void WriteFileAtomically(const std::string& fileName, std::string_view bytes);
// Reads the whole file; false when it cannot be opened or read.
bool ReadWholeFile(const std::string& fileName, std::string& bytes);
bool FileExists(const std::string& fileName);
// The file-name part of a path (after the last '/' or '\').
std::string ExtractFileName(const std::string& path);
std::string ExtractFilePath(const std::string& path);  // with the trailing separator
