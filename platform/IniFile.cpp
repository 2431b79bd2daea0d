/*
 * Holds an INI document in memory as an ordered list of sections, each with an ordered list of
 * entries. The constructor parses the file once; after that, reads and writes touch only this
 * memory until Save writes the result of Text. Lower-case indexes map names to positions in the
 * lists, so look-ups ignore case while the lists keep spelling and order. Whatever changes a list
 * must keep its index in step.
 */
#include "platform/IniFile.h"

#include "platform/Exception.h"

#include <string_view>

#include "platform/NumberText.h"
#include "platform/SafeFile.h"
#include "platform/StringUtil.h"

namespace {

constexpr size_t kMaxValueLength = 2047;

}   // namespace

const IniFile::Entry* IniFile::Section::FindEntry(const std::string& key) const
{
    const auto it = index.find(Lower(key));
    return it == index.end() ? nullptr : &entries[it->second];
}

IniFile::Entry* IniFile::Section::FindEntry(const std::string& key)
{
    const auto it = index.find(Lower(key));
    return it == index.end() ? nullptr : &entries[it->second];
}

// The entry's position is its list's size before the push, so the index is filled first. emplace
// does not replace an existing key, so callers look the key up beforehand.
void IniFile::Section::Add(Entry entry)
{
    index.emplace(Lower(entry.key), entries.size());
    entries.push_back(std::move(entry));
}

// The reference points into a vector: the next section added may move it, so it must not be kept
// beyond that.
IniFile::Section& IniFile::Add(const std::string& section)
{
    sectionIndex_.emplace(Lower(section), sections_.size());
    sections_.push_back(Section{section, {}, {}});
    return sections_.back();
}

IniFile::IniFile(std::string fileName) : fileName_(std::move(fileName))
{
    std::string text;
    if (!ReadWholeFile(fileName_, text))
        return;

    Section* current = nullptr;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string::npos)
            end = text.size();
        const std::string_view line = Trim(std::string_view(text).substr(pos, end - pos));
        // CR LF, LF and CR all end a line.
        pos = end;
        if (pos < text.size()) {
            const bool cr = text[pos] == '\r';
            ++pos;
            if (cr && pos < text.size() && text[pos] == '\n')
                ++pos;
        }

        if (line.empty())
            continue;
        // Text after the bracket is ignored, and a missing bracket takes the whole rest of the
        // line: "[ Main ] x" and "[Main" both name "Main".
        if (line.front() == '[') {
            std::string_view name = line.substr(1);
            const size_t close = name.find(']');
            if (close != std::string_view::npos)
                name = name.substr(0, close);
            name = Trim(name);
            // A repeated header, in whatever case, continues the earlier section, so its keys are
            // merged there.
            current = Find(std::string(name));
            if (!current)
                current = &Add(std::string(name));
            continue;
        }
        const size_t eq = line.find('=');
        // Lines without "=" and lines before the first header are not kept, so a later Save does
        // not write them back.
        if (eq == std::string_view::npos || !current)
            continue;
        // Split at the first "=": "a=b=c" gives key "a" and value "b=c".
        const std::string key(Trim(line.substr(0, eq)));
        const std::string_view value = Trim(line.substr(eq + 1));
        if (!current->FindEntry(key))   // the first of two equal keys is the one read
            current->Add(Entry{key, std::string(value)});
    }
}

IniFile IniFile::Empty(std::string fileName)
{
    // The name is set after construction, so an existing file of that name is not read.
    IniFile ini{std::string()};
    ini.fileName_ = std::move(fileName);
    return ini;
}

const IniFile::Section* IniFile::Find(const std::string& section) const
{
    const auto it = sectionIndex_.find(Lower(section));
    return it == sectionIndex_.end() ? nullptr : &sections_[it->second];
}

IniFile::Section* IniFile::Find(const std::string& section)
{
    const auto it = sectionIndex_.find(Lower(section));
    return it == sectionIndex_.end() ? nullptr : &sections_[it->second];
}

bool IniFile::SectionExists(const std::string& section) const { return Find(section) != nullptr; }

bool IniFile::ValueExists(const std::string& section, const std::string& key) const
{
    const Section* s = Find(section);
    return s && s->FindEntry(key);
}

std::vector<std::string> IniFile::Sections() const
{
    std::vector<std::string> names;
    for (const Section& s : sections_)
        names.push_back(s.name);
    return names;
}

std::vector<std::string> IniFile::Keys(const std::string& section) const
{
    std::vector<std::string> keys;
    if (const Section* s = Find(section))
        for (const Entry& e : s->entries)
            keys.push_back(e.key);
    return keys;
}

std::string IniFile::ReadString(const std::string& section, const std::string& key, const std::string& def) const
{
    if (const Section* s = Find(section)) {
        if (const Entry* e = s->FindEntry(key)) {
            // Trimmed here as well, because WriteString stores values as given. The cut applies to
            // the returned text only; the entry, and so Text, keeps its full length.
            const std::string_view v = Trim(e->value);
            return std::string(v.substr(0, kMaxValueLength));
        }
    }
    return def;
}

int32_t IniFile::ReadInteger(const std::string& section, const std::string& key, int32_t def) const
{
    if (!ValueExists(section, key))
        return def;
    return StrToIntDef(ReadString(section, key, std::string()), def);
}

bool IniFile::ReadBool(const std::string& section, const std::string& key, bool def) const
{
    // The default travels as 1 or 0: a stored "2" reads as true, while "yes" is no integer and
    // yields def.
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void IniFile::WriteString(const std::string& section, const std::string& key, const std::string& value)
{
    Section* s = Find(section);
    if (!s)
        s = &Add(section);
    if (Entry* e = s->FindEntry(key)) {
        // Only the value changes; the key keeps its first spelling and its place in the section.
        e->value = value;
        return;
    }
    s->Add(Entry{key, value});
}

void IniFile::WriteInteger(const std::string& section, const std::string& key, int32_t value)
{
    WriteString(section, key, std::to_string(value));
}

void IniFile::WriteBool(const std::string& section, const std::string& key, bool value)
{
    WriteString(section, key, value ? "1" : "0");
}

void IniFile::EraseSection(const std::string& section)
{
    std::erase_if(sections_, [&](const Section& s) { return SameText(s.name, section); });
    // Erasing shifts the later sections down, so stored positions go stale: with the second of
    // three gone, position 2 becomes 1. The index is therefore rebuilt.
    sectionIndex_.clear();
    for (size_t i = 0; i < sections_.size(); ++i)
        sectionIndex_.emplace(Lower(sections_[i].name), i);
}

std::string IniFile::Text() const
{
    std::string out;
    for (const Section& s : sections_) {
        out += '[';
        out += s.name;
        out += "]\r\n";
        for (const Entry& e : s.entries) {
            out += e.key;
            out += '=';
            out += e.value;
            out += "\r\n";
        }
    }
    return out;
}

const char* const kIniWriteErrorMessage = "nach %s kann nicht geschrieben werden";

void IniFile::Save() const
{
    try {
        WriteFileAtomically(fileName_, Text());
    } catch (const Exception&) {
        // The inner message gives way to one that names the settings file.
        throw Exception(FormatMessage(kIniWriteErrorMessage, fileName_));
    }
}
