/*
 * Turns a named JSON file into a filled statistics struct, or into none with the reasons logged.
 * Each public Load goes through one template, which reads the file, parses it and hands the JSON
 * to a reader object; a ReadFields overload chosen by the record type then asks that reader for
 * its fields one at a time. The reader remembers which names were asked for and whether anything
 * failed, so its closing check must come after the last field. Problems of form reject the record,
 * while numbers out of span are only pulled back in.
 */
#include "game/core/StatRecords.h"

#include <algorithm>
#include <array>
#include <optional>
#include <cstdint>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/services/JsonNumber.h"
#include "game/core/Resources.h"

namespace game {
namespace {

using nlohmann::json;

// N has to equal the number of rows: too small does not compile, and too large leaves rows with a
// null text that the name comparison would then read.
template <class E, size_t N>
using EnumNames = std::array<std::pair<E, const char*>, N>;

constexpr EnumNames<ChooseTargetType, 2> kChooseTargetNames{{
    {ChooseTargetType::ChooseNearestOneInRadius, "ChooseNearestOneInRadius"},
    {ChooseTargetType::ChooseRandomInRadius, "ChooseRandomInRadius"},
}};
constexpr EnumNames<BulletFlightPathType, 2> kFlightPathNames{{
    {BulletFlightPathType::Lock, "Lock"},
    {BulletFlightPathType::ApproachAngle, "ApproachAngle"},
}};
constexpr EnumNames<BulletDamageRadiusType, 2> kDamageRadiusNames{{
    {BulletDamageRadiusType::SingleDamage, "SingleDamage"},
    {BulletDamageRadiusType::RangeDamage, "RangeDamage"},
}};
constexpr EnumNames<BulletDamageFrequency, 2> kDamageFrequencyNames{{
    {BulletDamageFrequency::Disposable, "Disposable"},
    {BulletDamageFrequency::Continuous, "Continuous"},
}};

// The sane span of a stat: a value outside it is a slip in the record, and the game would stall or
// misbehave on it (two billion shots a volley, say).
template <class T>
struct Range {
    // Both ends count as inside, so an accuracy of exactly 1 passes without a log line.
    T lo;
    T hi;
};
constexpr Range<int> kHealth{0, 1000000};
constexpr Range<int> kDamage{0, 1000000};
constexpr Range<int> kCount{0, 100};          // shots a volley, shots at once, penetration
constexpr Range<int> kExp{0, 10000};
constexpr Range<float> kSeconds{0.0f, 600.0f};
constexpr Range<float> kDistance{0.0f, 1000.0f};
constexpr Range<float> kSpeed{0.0f, 10000.0f};   // units or degrees a second
constexpr Range<float> kFraction{0.0f, 1.0f};
constexpr Range<float> kAngle{-90.0f, 90.0f};

std::string Text(int v) { return std::to_string(v); }
// Stream formatting gives the short form, 0.5 where std::to_string would give 0.500000, at six
// significant digits.
std::string Text(float v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

// Reads the fields of one record from a JSON object, collecting every problem.
class Reader {
public:
    // Holds a reference to the JSON and a view of the source name, so both must outlive the
    // reader. When the JSON is not an object this is the one failure logged: Get then returns null
    // silently instead of reporting every field as missing.
    Reader(const json& j, std::string_view source) : j_(j), source_(source) {
        if (!j_.is_object()) Fail("is not a JSON object");
    }

    // On any failure the output keeps the value it had, which for a fresh record is its default;
    // the same holds for the other overloads without a range.
    void Field(const char* name, int& out) {
        if (const json* v = Get(name)) {
            if (const std::optional<int> i = vk::json_number::Int(*v)) out = *i;
            else Fail(std::string(name) + " is not a 32-bit integer");
        }
    }
    void Field(const char* name, float& out) {
        if (const json* v = Get(name)) {
            if (const std::optional<float> f = vk::json_number::Float(*v)) out = *f;
            else Fail(std::string(name) + " is not a number within the float range");
        }
    }
    // A number that must also lie within lo..hi: one outside is logged and brought inside.
    template <class T>
    void Field(const char* name, T& out, Range<T> range) {
        // After a failed read the output still holds the record's default of 0, which lies in
        // every range used here, so one bad field does not log a second message.
        Field(name, out);
        if (out >= range.lo && out <= range.hi) return;
        const T used = std::clamp(out, range.lo, range.hi);
        vk::log::Error("Stat record " + std::string(source_) + ": " + name + " " + Text(out) + " is outside " +
                       Text(range.lo) + " to " + Text(range.hi) + "; " + Text(used) + " is used");
        // The success flag is left alone, so the record still loads: an InitialPenetration of 250
        // is logged and becomes 100.
        out = used;
    }
    // A separate overload because the template above would need T to be both glm::vec2 and float.
    // Each component is clamped on its own: [-120, 45] with kAngle becomes [-90, 45].
    void Field(const char* name, glm::vec2& out, Range<float> range) {
        Field(name, out);
        const glm::vec2 used = glm::clamp(out, range.lo, range.hi);
        if (used == out) return;
        vk::log::Error("Stat record " + std::string(source_) + ": " + name + " [" + Text(out.x) + ", " + Text(out.y) +
                       "] is outside " + Text(range.lo) + " to " + Text(range.hi) + "; [" + Text(used.x) + ", " +
                       Text(used.y) + "] is used");
        out = used;
    }
    void Field(const char* name, bool& out) {
        if (const json* v = Get(name)) {
            // The type test comes first because get<bool> throws on other types; 1 or "true" is
            // reported as a failure.
            if (v->is_boolean()) out = v->get<bool>();
            else Fail(std::string(name) + " is not true or false");
        }
    }
    void Field(const char* name, glm::vec2& out) {
        if (const json* v = Get(name)) {
            // The array and size tests guard the indexing. The second element is touched only if
            // the first was read, which already proves an array of two.
            const std::optional<float> x = v->is_array() && v->size() == 2 ? vk::json_number::Float((*v)[0]) : std::nullopt;
            const std::optional<float> y = x ? vk::json_number::Float((*v)[1]) : std::nullopt;
            if (x && y) out = {*x, *y};
            else Fail(std::string(name) + " is not a pair of numbers [x, y] within the float range");
        }
    }
    template <class E, size_t N>
    void Field(const char* name, E& out, const EnumNames<E, N>& names) {
        const json* v = Get(name);
        if (!v) return;
        // Text must match a table entry exactly, case included. A value that is not a string skips
        // the loop, where get<std::string> would throw, and ends in the same failure message.
        if (v->is_string())
            for (const auto& [value, text] : names)
                if (v->get<std::string>() == text) {
                    out = value;
                    return;
                }
        std::string allowed;
        // The separator is left out before the first name, giving for instance "Lock,
        // ApproachAngle".
        for (const auto& entry : names) allowed += std::string(allowed.empty() ? "" : ", ") + entry.second;
        Fail(std::string(name) + " must be one of " + allowed);
    }

    // True when every field was present and valid and nothing else was there.
    bool Finish() {
        // Call this after every Field call: a key not yet asked for counts as unknown and fails
        // the record. The object test is needed because items() on an array would yield its
        // indices as keys.
        if (j_.is_object())
            for (const auto& item : j_.items())
                if (!seen_.count(item.key())) Fail("unknown field " + item.key());
        return ok_;
    }

private:
    const json* Get(const char* name) {
        // Noted before the lookup, so this set is the list of names the record type knows, whether
        // or not the file has them.
        seen_.insert(name);
        if (!j_.is_object()) return nullptr;
        auto it = j_.find(name);
        if (it == j_.end()) {
            Fail(std::string("missing field ") + name);
            return nullptr;
        }
        return &*it;
    }
    // Logs and carries on rather than stopping, so a single load reports all the bad fields of a
    // file.
    void Fail(const std::string& what) {
        vk::log::Error("Stat record " + std::string(source_) + ": " + what);
        ok_ = false;
    }

    const json& j_;
    std::string_view source_;
    std::set<std::string> seen_;
    bool ok_ = true;
};

// The strings are the keys expected in the file. A member added to a struct needs a line in its
// ReadFields overload too: without one, a file that has the key is rejected for an unknown field,
// and a file that lacks it loads with the default.
void ReadFields(Reader& r, MechaDataBase& d) {
    r.Field("MechaInitialHitPoint", d.MechaInitialHitPoint, kHealth);
    r.Field("MechaInitialWalkSpeed", d.MechaInitialWalkSpeed, kSpeed);
    r.Field("MechaInitialRotateSpeed", d.MechaInitialRotateSpeed, kSpeed);
}

void ReadFields(Reader& r, WeaponDataBase& d) {
    r.Field("InitialAttackRadius", d.InitialAttackRadius, kDistance);
    r.Field("InitialFireInterval", d.InitialFireInterval, kSeconds);
    r.Field("InitialNumberPerFire", d.InitialNumberPerFire, kCount);
    r.Field("InitialIntervalPerFire", d.InitialIntervalPerFire, kSeconds);
    r.Field("InitialSimultaneousFireNum", d.InitialSimultaneousFireNum, kCount);
    r.Field("InitialBulletSpeed", d.InitialBulletSpeed, kSpeed);
    r.Field("InitialBulletFlightTime", d.InitialBulletFlightTime, kSeconds);
    r.Field("InitialDamage", d.InitialDamage, kDamage);
    r.Field("InitialDamageRadius", d.InitialDamageRadius, kDistance);
    r.Field("InitialPenetration", d.InitialPenetration, kCount);
    r.Field("InitialAccuracy", d.InitialAccuracy, kFraction);
    r.Field("IsStrafing", d.IsStrafing);
    r.Field("InitialWeaponSupportRotateSpeed", d.InitialWeaponSupportRotateSpeed, kSpeed);
    // The range applies to both the lowest and the highest elevation.
    r.Field("InitialWeaponGunAngleMinMax", d.InitialWeaponGunAngleMinMax, kAngle);
    r.Field("ChooseTargetType", d.ChooseTargetType, kChooseTargetNames);
    r.Field("BulletFlightPathType", d.BulletFlightPathType, kFlightPathNames);
    r.Field("BulletDamageRadiusType", d.BulletDamageRadiusType, kDamageRadiusNames);
    r.Field("BulletDamageFrequency", d.BulletDamageFrequency, kDamageFrequencyNames);
}

void ReadFields(Reader& r, EnemyDataBase& d) {
    r.Field("HitPoint", d.HitPoint, kHealth);
    r.Field("AttackInterval", d.AttackInterval, kSeconds);
    r.Field("AttackNumPerFire", d.AttackNumPerFire, kCount);
    r.Field("IntervalPerFire", d.IntervalPerFire, kSeconds);
    r.Field("Damage", d.Damage, kDamage);
    r.Field("DamageRadius", d.DamageRadius, kDistance);
    r.Field("Accuracy", d.Accuracy, kFraction);
    r.Field("AttackRadius", d.AttackRadius, kDistance);
    r.Field("AttackPos", d.AttackPos, kDistance);
    r.Field("IsFireWhileMove", d.IsFireWhileMove);
    r.Field("MoveSpeed", d.MoveSpeed, kSpeed);
    r.Field("WeaponSupportRotateSpeed", d.WeaponSupportRotateSpeed, kSpeed);
    r.Field("BulletSpeed", d.BulletSpeed, kSpeed);
    r.Field("BulletFlightTime", d.BulletFlightTime, kSeconds);
    r.Field("ExpCarry", d.ExpCarry, kExp);
}

void ReadFields(Reader& r, SupportingForceDataBase& d) {
    r.Field("MaxHealth", d.MaxHealth, kHealth);
    r.Field("MoveSpeed", d.MoveSpeed, kSpeed);
    r.Field("AttackInterval", d.AttackInterval, kSeconds);
    r.Field("BulletNumPerAttack", d.BulletNumPerAttack, kCount);
    r.Field("IntervalPerBullet", d.IntervalPerBullet, kSeconds);
    r.Field("AttackRadius", d.AttackRadius, kDistance);
    r.Field("BulletSpeed", d.BulletSpeed, kSpeed);
    r.Field("Damage", d.Damage, kDamage);
    r.Field("DamageRadius", d.DamageRadius, kDistance);
    r.Field("Accuracy", d.Accuracy, kFraction);
}

// Record must be default-constructible and have a ReadFields overload; nothing else here depends
// on the type.
template <class Record>
std::optional<Record> LoadRecord(std::string_view name) {
    // Log messages use this name: "mecha/Mecha" is reported as data/mecha/Mecha.
    const std::string source = "data/" + std::string(name);
    const std::string path = resources::Path(source, ".json");
    const std::optional<std::string> text = resources::ReadText(path);
    if (!text) {
        vk::log::Error("Stat record " + source + ": cannot read " + path);
        return std::nullopt;
    }
    // The false turns parse exceptions off; bad syntax comes back as a discarded value, tested
    // next.
    const json j = json::parse(*text, nullptr, false);
    if (j.is_discarded()) {
        vk::log::Error("Stat record " + source + ": " + path + " is not valid JSON");
        return std::nullopt;
    }
    Record record;
    Reader reader(j, source);
    ReadFields(reader, record);
    // A record with any failed field is dropped whole, so callers never receive one that is partly
    // defaults.
    if (!reader.Finish()) return std::nullopt;
    return record;
}

}  // namespace

// The Load functions are thin wrappers, which keeps the template and the JSON library out of the
// header.
std::optional<MechaDataBase> MechaDataBase::Load(std::string_view name) { return LoadRecord<MechaDataBase>(name); }
std::optional<WeaponDataBase> WeaponDataBase::Load(std::string_view name) { return LoadRecord<WeaponDataBase>(name); }
std::optional<EnemyDataBase> EnemyDataBase::Load(std::string_view name) { return LoadRecord<EnemyDataBase>(name); }
std::optional<SupportingForceDataBase> SupportingForceDataBase::Load(std::string_view name) {
    return LoadRecord<SupportingForceDataBase>(name);
}

}  // namespace game
