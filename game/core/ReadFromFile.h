#pragma once
// The balance tables: comma-separated text resources found by name.
//
// Format: lines are cut at line feeds only (a carriage return stays at the end of its line);
// line 0 is a header and always skipped; fields are cut at every comma, with no quoting and no
// trimming; a line of fewer than two fields is skipped. Integer fields may have white space
// around them; text fields are taken exactly as written.
//
// A missing resource logs an error and leaves the outputs empty; so does a table with no rows
// below its header (logged naming it). A malformed integer (or a
// missing third field where one is read) throws CsvFormatError: rows before it have been appended.
#include <stdexcept>
#include <string>
#include <vector>

namespace game {

class CsvFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ReadFromFile {
    struct FileName {
        static constexpr const char* EnemySpawnData = "MechaData/EnemySpawnData";
        static constexpr const char* PlayerExpRequire = "MechaData/PlayerExpRequire";
        static constexpr const char* PermanentUpgradeDescription = "MechaData/PermanentUpgradeDescription";
        static constexpr const char* LevelAndUpgrade = "MechaData/LevelAndUpgrade";
    };

    // Categories of the permanent-upgrade table (its third column).
    struct SeparateName {
        static constexpr const char* Survive = "Survive";
        static constexpr const char* FirePower = "FirePower";
        static constexpr const char* Support = "Support";
    };

    // Each read replaces the outputs with new lists. The text is read anew at every call.
    struct CsvReader {
        // Integers of field 1.
        static void ReadCSVFromResource(const std::string& fileName, std::vector<int>& col2);
        // Texts of field 1.
        static void ReadCSVFromResource(const std::string& fileName, std::vector<std::string>& col2);
        // Integer of field 0 and text of field 1.
        static void ReadCSVFromResource(const std::string& fileName, std::vector<int>& col1,
                                        std::vector<std::string>& col2);
        // As above, only rows whose field 2 equals separate (both trimmed of white space).
        static void ReadCSVFromResource(const std::string& fileName, std::vector<int>& col1,
                                        std::vector<std::string>& col2, const std::string& separate);
        // Integers of fields 1 and 2.
        static void ReadCSVFromResource(const std::string& fileName, std::vector<int>& col1,
                                        std::vector<int>& col2);
    };

    // Brings every value read from a column of fileName into lo..hi; each one outside is logged
    // with the file, the column's name and its place in the list (from 0), so that a slip in a
    // table cannot stall a run.
    static void ClampColumn(std::vector<int>& values, const std::string& fileName, const std::string& column,
                            int lo, int hi);
};

}  // namespace game
