/*
 * Loads comma-separated tables from the game's resources into parallel lists, where entry i of
 * each list comes from the same row. The readers clear their lists and hand ForEachRow a callback;
 * it splits the text and passes each data row on, and the callback parses and appends. A missing
 * table is logged and leaves the lists empty, while a malformed number or a row too short for its
 * reader throws CsvFormatError. ClampColumn works afterwards on a list that is already loaded.
 */
#include "game/core/ReadFromFile.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <string_view>

#include "engine/core/Log.h"
#include "game/core/Resources.h"

namespace game {
namespace {

using Fields = std::vector<std::string_view>;

constexpr std::string_view kSpace = " \t\r\n\v\f";

std::string_view Trim(std::string_view s) {
    const size_t first = s.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {};
    // At least one character is not white space here, so the second search cannot fail.
    return s.substr(first, s.find_last_not_of(kSpace) - first + 1);
}

std::string Where(const std::string& fileName, int line) {
    return "\"" + fileName + "\" line " + std::to_string(line + 1);
}

int ParseInt(std::string_view field, const std::string& fileName, int line, size_t column) {
    const std::string_view digits = Trim(field);
    int value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The end check rejects trailing characters, such as "12a", which from_chars alone would read
    // as 12; the error code covers text that is no number and values beyond int.
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size())
        throw CsvFormatError("Table " + Where(fileName, line) + " field " + std::to_string(column) +
                             ": \"" + std::string(field) + "\" is not a 32-bit integer");
    return value;
}

void NeedFields(const Fields& fields, size_t count, const std::string& fileName, int line) {
    if (fields.size() < count)
        throw CsvFormatError("Table " + Where(fileName, line) + ": " + std::to_string(fields.size()) +
                             " fields, " + std::to_string(count) + " needed");
}

// Calls row(fields, line) for every data row. False (and logged) when the resource is missing.
bool ForEachRow(const std::string& fileName, const std::function<void(const Fields&, int)>& row) {
    const std::optional<std::string> text = resources::ReadText(resources::Path(fileName, ".csv"));
    if (!text) {
        vk::log::Error("无法从" + fileName + "读取文件, 检查文件名是否输入错误");
        return false;
    }
    // The fields are views into this text, so a callback must copy whatever it keeps.
    const std::string_view all = *text;
    Fields fields;
    int rows = 0;
    size_t start = 0;
    // With <=, text that ends in a line break yields one last empty line, which the field count
    // below discards. Without a final break, end becomes the text's size and start moves past it,
    // ending the loop.
    for (int line = 0; start <= all.size(); ++line) {
        size_t end = all.find('\n', start);
        if (end == std::string_view::npos) end = all.size();
        const std::string_view content = all.substr(start, end - start);
        start = end + 1;
        if (line == 0) continue;
        fields.clear();
        // Quotes have no special meaning, so every comma separates. "7,abc," gives three fields,
        // the last one empty.
        for (size_t from = 0;;) {
            const size_t comma = content.find(',', from);
            if (comma == std::string_view::npos) {
                fields.push_back(content.substr(from));
                break;
            }
            fields.push_back(content.substr(from, comma - from));
            from = comma + 1;
        }
        // Blank lines and lines without a comma are skipped silently, yet still count in the line
        // number, so messages match the file.
        if (fields.size() < 2) continue;
        // Counted before the callback, so rows that a reader filters out still count as rows of
        // the table.
        ++rows;
        row(fields, line);
    }
    // A table of a header alone reads as empty lists, which the game would run with (no waves,
    // no levels) without a word.
    if (rows == 0)
        vk::log::Error("Table \"" + fileName + "\" (" + resources::Path(fileName, ".csv") +
                       ") has no rows below its header line");
    return true;
}

}  // namespace

void ReadFromFile::CsvReader::ReadCSVFromResource(const std::string& fileName, std::vector<int>& col2) {
    col2.clear();
    ForEachRow(fileName, [&](const Fields& f, int line) { col2.push_back(ParseInt(f[1], fileName, line, 1)); });
}

void ReadFromFile::CsvReader::ReadCSVFromResource(const std::string& fileName, std::vector<std::string>& col2) {
    col2.clear();
    // Text is stored as it stands, without the trimming that numbers get.
    ForEachRow(fileName, [&](const Fields& f, int) { col2.emplace_back(f[1]); });
}

void ReadFromFile::CsvReader::ReadCSVFromResource(const std::string& fileName, std::vector<int>& col1,
                                                  std::vector<std::string>& col2) {
    col1.clear();
    col2.clear();
    ForEachRow(fileName, [&](const Fields& f, int line) {
        // Parsed before either list grows, so a throw leaves both lists equally long, holding the
        // rows before the bad one.
        const int first = ParseInt(f[0], fileName, line, 0);
        col1.push_back(first);
        col2.emplace_back(f[1]);
    });
}

void ReadFromFile::CsvReader::ReadCSVFromResource(const std::string& fileName, std::vector<int>& col1,
                                                  std::vector<std::string>& col2, const std::string& separate) {
    col1.clear();
    col2.clear();
    // Trimmed on both sides of the comparison, so spaces or a carriage return after the last field
    // do not prevent a match.
    const std::string_view wanted = Trim(separate);
    ForEachRow(fileName, [&](const Fields& f, int line) {
        NeedFields(f, 3, fileName, line);
        // Rows of other groups leave before the number is parsed, so a bad number in them goes
        // unnoticed.
        if (Trim(f[2]) != wanted) return;
        const int first = ParseInt(f[0], fileName, line, 0);
        col1.push_back(first);
        col2.emplace_back(f[1]);
    });
}

void ReadFromFile::CsvReader::ReadCSVFromResource(const std::string& fileName, std::vector<int>& col1,
                                                  std::vector<int>& col2) {
    col1.clear();
    col2.clear();
    ForEachRow(fileName, [&](const Fields& f, int line) {
        NeedFields(f, 3, fileName, line);
        // The lists take the second and third fields; the first is not read.
        const int first = ParseInt(f[1], fileName, line, 1);
        const int second = ParseInt(f[2], fileName, line, 2);
        col1.push_back(first);
        col2.push_back(second);
    });
}

// Forces each value into lo..hi, both ends included, and logs each change: 12 in a range of 0 to
// 10 becomes 10. It needs lo <= hi, as std::clamp does. The number after # is the index in the
// list, not the line in the file.
void ReadFromFile::ClampColumn(std::vector<int>& values, const std::string& fileName, const std::string& column,
                               int lo, int hi) {
    for (size_t i = 0; i < values.size(); ++i) {
        const int v = values[i];
        if (v >= lo && v <= hi) continue;
        values[i] = std::clamp(v, lo, hi);
        vk::log::Error("Table \"" + fileName + "\" " + column + " #" + std::to_string(i) + ": " + std::to_string(v) +
                       " is outside " + std::to_string(lo) + " to " + std::to_string(hi) + "; " +
                       std::to_string(values[i]) + " is used");
    }
}

}  // namespace game
