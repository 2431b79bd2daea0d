#pragma once
// The settings-file dialect: INI text with CR LF line ends, sections and keys looked up
// without regard to case, values trimmed and cut at 2047 characters, readers with
// defaults. Written through a temporary file and a rename, so a failed write leaves the
// old file intact.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

// The platform's message for a settings file that cannot be written.
extern const char* const kIniWriteErrorMessage;   // "nach %s kann nicht geschrieben werden"

class IniFile {
public:
    // Reads the file when it exists; a missing file is an empty one.
    explicit IniFile(std::string fileName);
    // An empty document that Save() will write to fileName (the writer starts from nothing).
    static IniFile Empty(std::string fileName);

    const std::string& FileName() const { return fileName_; }

    bool SectionExists(const std::string& section) const;
    bool ValueExists(const std::string& section, const std::string& key) const;
    std::vector<std::string> Sections() const;
    std::vector<std::string> Keys(const std::string& section) const;

    std::string ReadString(const std::string& section, const std::string& key, const std::string& def) const;
    // Decimal or hexadecimal ("0x", "0X", "$"); a text that is no integer yields def.
    int32_t ReadInteger(const std::string& section, const std::string& key, int32_t def) const;
    // Read as an integer; any value other than 0 is true; no integer yields def.
    bool ReadBool(const std::string& section, const std::string& key, bool def) const;

    // Writing appends new sections and keys in call order and replaces existing values.
    void WriteString(const std::string& section, const std::string& key, const std::string& value);
    void WriteInteger(const std::string& section, const std::string& key, int32_t value);
    void WriteBool(const std::string& section, const std::string& key, bool value);
    void EraseSection(const std::string& section);

    // Writes the document (CR LF) through a temporary file in the same folder and a
    // rename. Throws Exception(kIniWriteErrorMessage with the path) on any failure; the old
    // file is then unchanged.
    void Save() const;
    // The document as it would be written.
    std::string Text() const;

private:
    struct Entry {
        std::string key, value;
    };
    // Keys and names are also indexed by their lower-case form, so that a file of many
    // keys reads in linear time.
    struct Section {
        std::string name;
        std::vector<Entry> entries;
        std::unordered_map<std::string, size_t> index;
        const Entry* FindEntry(const std::string& key) const;
        Entry* FindEntry(const std::string& key);
        void Add(Entry entry);
    };
    const Section* Find(const std::string& section) const;
    Section* Find(const std::string& section);
    Section& Add(const std::string& section);

    std::string fileName_;
    std::vector<Section> sections_;
    std::unordered_map<std::string, size_t> sectionIndex_;
};
