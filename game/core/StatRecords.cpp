#include "game/core/StatRecords.h"

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/core/Resources.h"

namespace game {
namespace {

using nlohmann::json;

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

// Reads the fields of one record from a JSON object, collecting every problem.
class Reader {
public:
    Reader(const json& j, std::string_view source) : j_(j), source_(source) {
        if (!j_.is_object()) Fail("is not a JSON object");
    }

    void Field(const char* name, int& out) {
        if (const json* v = Get(name)) {
            const bool fits = v->is_number_unsigned() ? v->get<unsigned long long>() <= INT32_MAX
                              : v->is_number_integer() && v->get<long long>() >= INT32_MIN &&
                                    v->get<long long>() <= INT32_MAX;
            if (fits)
                out = v->get<int>();
            else
                Fail(std::string(name) + " is not a 32-bit integer");
        }
    }
    void Field(const char* name, float& out) {
        if (const json* v = Get(name)) {
            if (v->is_number()) out = v->get<float>();
            else Fail(std::string(name) + " is not a number");
        }
    }
    void Field(const char* name, bool& out) {
        if (const json* v = Get(name)) {
            if (v->is_boolean()) out = v->get<bool>();
            else Fail(std::string(name) + " is not true or false");
        }
    }
    void Field(const char* name, glm::vec2& out) {
        if (const json* v = Get(name)) {
            if (v->is_array() && v->size() == 2 && (*v)[0].is_number() && (*v)[1].is_number())
                out = {(*v)[0].get<float>(), (*v)[1].get<float>()};
            else
                Fail(std::string(name) + " is not a pair of numbers [x, y]");
        }
    }
    template <class E, size_t N>
    void Field(const char* name, E& out, const EnumNames<E, N>& names) {
        const json* v = Get(name);
        if (!v) return;
        if (v->is_string())
            for (const auto& [value, text] : names)
                if (v->get<std::string>() == text) {
                    out = value;
                    return;
                }
        std::string allowed;
        for (const auto& entry : names) allowed += std::string(allowed.empty() ? "" : ", ") + entry.second;
        Fail(std::string(name) + " must be one of " + allowed);
    }

    // True when every field was present and valid and nothing else was there.
    bool Finish() {
        if (j_.is_object())
            for (const auto& item : j_.items())
                if (!seen_.count(item.key())) Fail("unknown field " + item.key());
        return ok_;
    }

private:
    const json* Get(const char* name) {
        seen_.insert(name);
        if (!j_.is_object()) return nullptr;
        auto it = j_.find(name);
        if (it == j_.end()) {
            Fail(std::string("missing field ") + name);
            return nullptr;
        }
        return &*it;
    }
    void Fail(const std::string& what) {
        vk::log::Error("Stat record " + std::string(source_) + ": " + what);
        ok_ = false;
    }

    const json& j_;
    std::string_view source_;
    std::set<std::string> seen_;
    bool ok_ = true;
};

void ReadFields(Reader& r, MechaDataBase& d) {
    r.Field("MechaInitialHitPoint", d.MechaInitialHitPoint);
    r.Field("MechaInitialWalkSpeed", d.MechaInitialWalkSpeed);
    r.Field("MechaInitialRotateSpeed", d.MechaInitialRotateSpeed);
}

void ReadFields(Reader& r, WeaponDataBase& d) {
    r.Field("InitialAttackRadius", d.InitialAttackRadius);
    r.Field("InitialFireInterval", d.InitialFireInterval);
    r.Field("InitialNumberPerFire", d.InitialNumberPerFire);
    r.Field("InitialIntervalPerFire", d.InitialIntervalPerFire);
    r.Field("InitialSimultaneousFireNum", d.InitialSimultaneousFireNum);
    r.Field("InitialBulletSpeed", d.InitialBulletSpeed);
    r.Field("InitialBulletFlightTime", d.InitialBulletFlightTime);
    r.Field("InitialDamage", d.InitialDamage);
    r.Field("InitialDamageRadius", d.InitialDamageRadius);
    r.Field("InitialPenetration", d.InitialPenetration);
    r.Field("InitialAccuracy", d.InitialAccuracy);
    r.Field("IsStrafing", d.IsStrafing);
    r.Field("InitialWeaponSupportRotateSpeed", d.InitialWeaponSupportRotateSpeed);
    r.Field("InitialWeaponGunAngleMinMax", d.InitialWeaponGunAngleMinMax);
    r.Field("ChooseTargetType", d.ChooseTargetType, kChooseTargetNames);
    r.Field("BulletFlightPathType", d.BulletFlightPathType, kFlightPathNames);
    r.Field("BulletDamageRadiusType", d.BulletDamageRadiusType, kDamageRadiusNames);
    r.Field("BulletDamageFrequency", d.BulletDamageFrequency, kDamageFrequencyNames);
}

void ReadFields(Reader& r, EnemyDataBase& d) {
    r.Field("HitPoint", d.HitPoint);
    r.Field("AttackInterval", d.AttackInterval);
    r.Field("AttackNumPerFire", d.AttackNumPerFire);
    r.Field("IntervalPerFire", d.IntervalPerFire);
    r.Field("Damage", d.Damage);
    r.Field("DamageRadius", d.DamageRadius);
    r.Field("Accuracy", d.Accuracy);
    r.Field("AttackRadius", d.AttackRadius);
    r.Field("AttackPos", d.AttackPos);
    r.Field("IsFireWhileMove", d.IsFireWhileMove);
    r.Field("MoveSpeed", d.MoveSpeed);
    r.Field("WeaponSupportRotateSpeed", d.WeaponSupportRotateSpeed);
    r.Field("BulletSpeed", d.BulletSpeed);
    r.Field("BulletFlightTime", d.BulletFlightTime);
    r.Field("ExpCarry", d.ExpCarry);
}

void ReadFields(Reader& r, SupportingForceDataBase& d) {
    r.Field("MaxHealth", d.MaxHealth);
    r.Field("MoveSpeed", d.MoveSpeed);
    r.Field("AttackInterval", d.AttackInterval);
    r.Field("BulletNumPerAttack", d.BulletNumPerAttack);
    r.Field("IntervalPerBullet", d.IntervalPerBullet);
    r.Field("AttackRadius", d.AttackRadius);
    r.Field("BulletSpeed", d.BulletSpeed);
    r.Field("Damage", d.Damage);
    r.Field("DamageRadius", d.DamageRadius);
    r.Field("Accuracy", d.Accuracy);
}

template <class Record>
std::optional<Record> LoadRecord(std::string_view name) {
    const std::string source = "data/" + std::string(name);
    const std::string path = resources::Path(source, ".json");
    const std::optional<std::string> text = resources::ReadText(path);
    if (!text) {
        vk::log::Error("Stat record " + source + ": cannot read " + path);
        return std::nullopt;
    }
    const json j = json::parse(*text, nullptr, false);
    if (j.is_discarded()) {
        vk::log::Error("Stat record " + source + ": " + path + " is not valid JSON");
        return std::nullopt;
    }
    Record record;
    Reader reader(j, source);
    ReadFields(reader, record);
    if (!reader.Finish()) return std::nullopt;
    return record;
}

}  // namespace

std::optional<MechaDataBase> MechaDataBase::Load(std::string_view name) { return LoadRecord<MechaDataBase>(name); }
std::optional<WeaponDataBase> WeaponDataBase::Load(std::string_view name) { return LoadRecord<WeaponDataBase>(name); }
std::optional<EnemyDataBase> EnemyDataBase::Load(std::string_view name) { return LoadRecord<EnemyDataBase>(name); }
std::optional<SupportingForceDataBase> SupportingForceDataBase::Load(std::string_view name) {
    return LoadRecord<SupportingForceDataBase>(name);
}

}  // namespace game
