// The supporting-force cards: the capacity card's offer (base number or multiplier, the type
// marked as offered when drawn) and the ratio cards.
#include <gmock/gmock.h>

#include <set>

#include "game/allies/SupportingForceManager.h"
#include "game/core/PrefsStorage.h"
#include "game/upgrades/SupportingForceUpgrades.h"
#include "tests/game/upgrades/CardWorld.h"

namespace cards_test {
namespace {

using game::ModelGamePlay;
using game::SupportingForceType;
using SFType = game::SupportingForceType;

// Draws supporting-force cards until the wanted one comes up, then checks its text and its effect
// on a manager in the scene. GetDescription is what makes a card draw, so it comes before the
// type, index, title or effect is used. A drawn capacity card also marks its type in
// ModelGamePlay::sfExist, and that mark decides whether the next card of the type offers the base
// number or just the multiplier.
class SupportCards : public World {
protected:
    SupportCards() {
        manager = &vk::GameObject::Create("Supporting Forces").AddComponent<game::SupportingForceManager>();
        // Gives each slot a zero entry, so capacities can be compared from a known start.
        manager->Capacity.assign(game::SupportingForceManager::kSlotCount, 0);
        manager->CurrAliveSFNum.assign(game::SupportingForceManager::kSlotCount, 0);
    }

    // A fresh capacity card described until it draws the type; the offered-list is left as the
    // draws made it, apart from the types the search drew on its way.
    std::unique_ptr<game::UpgradeSupportingForceCapacity> CapacityCardFor(SFType type) {
        // Restored after each miss, so types drawn on the way do not count as offered. On a hit it
        // is left alone, and the wanted type stays marked for the next card.
        const std::vector<SFType> offered = ModelGamePlay::sfExist;
        for (int i = 0; i < 500; ++i) {
            auto card = std::make_unique<game::UpgradeSupportingForceCapacity>();
            description = card->GetDescription();
            if (card->RandomType() == type) return card;
            ModelGamePlay::sfExist = offered;
        }
        // Reached when 500 draws have missed the type; callers assert on the result before they
        // use the card.
        return nullptr;
    }
    void SetMultiplier(int m) { game::PrefsStorage::SetPrefsData_Int(game::PrefsStorage::PrefsName::iSFDoubleNumGet, m); }

    game::SupportingForceManager* manager = nullptr;
    std::string description;
};

TEST_F(SupportCards, FirstCardOfATypeOffersItsBaseNumberTimesTheMultiplier) {
    struct Case {
        int multiplier;   // saved; 0 counts as 1
        SFType type;
        int first, later;
    };
    // The first card gives base times multiplier, later ones the multiplier alone. For riflemen at
    // multiplier 2 that is 4 * 2 = 8, then 2, so the capacity ends at 10. The twin-barrel tank has
    // base 1, so both of its cards give 2.
    const Case cases[] = {
        {0, SFType::HumanRifle, 4, 1},
        {2, SFType::HumanRifle, 8, 2},
        {0, SFType::TankMG, 2, 1},
        {2, SFType::TankTwinBarrel, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        // The mark and the capacity of an earlier row would otherwise turn the second riflemen
        // case into a later card.
        ModelGamePlay::sfExist.clear();
        manager->Capacity.assign(game::SupportingForceManager::kSlotCount, 0);
        SetMultiplier(c.multiplier);

        auto first = CapacityCardFor(c.type);
        ASSERT_TRUE(first);
        EXPECT_EQ(description, "Units available +" + std::to_string(c.first));
        first->EffectAction();
        EXPECT_EQ(manager->GetCapacityByType(c.type), c.first);

        // Finds the type already marked by the first card, which is what lowers the offer.
        auto later = CapacityCardFor(c.type);
        ASSERT_TRUE(later);
        EXPECT_EQ(description, "Units available +" + std::to_string(c.later));
        later->EffectAction();
        EXPECT_EQ(manager->GetCapacityByType(c.type), c.first + c.later);
    }
}

TEST_F(SupportCards, TitleAndIconNameTheType) {
    auto card = CapacityCardFor(SFType::HumanRifle);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->GetTitle(), "Support: Riflemen");
    EXPECT_EQ(card->GetTextureName(), "SFHumanRifle");
    EXPECT_EQ(card->rarity, 0);
    auto tank = CapacityCardFor(SFType::TankGatlin);
    ASSERT_TRUE(tank);
    EXPECT_EQ(tank->GetTitle(), "Support: Gatling Tank");
    EXPECT_EQ(tank->GetTextureName(), "SFTankGatlin");
}

TEST_F(SupportCards, ADrawnCardMarksItsTypeEvenWhenNotChosen) {
    auto shown = CapacityCardFor(SFType::HumanRocket);
    ASSERT_TRUE(shown);
    // Holds exactly one type, because the search took back the marks of its misses.
    EXPECT_EQ(ModelGamePlay::sfExist, std::vector<SFType>{SFType::HumanRocket});
    auto next = CapacityCardFor(SFType::HumanRocket);
    ASSERT_TRUE(next);
    EXPECT_EQ(description, "Units available +1");
    // Neither card was chosen, so the capacity is still 0 although the second offer has already
    // dropped to +1.
    EXPECT_EQ(manager->GetCapacityByType(SFType::HumanRocket), 0);
}

TEST_F(SupportCards, TwoNewCardsOfOneTypeInOneMenu) {
    auto a = CapacityCardFor(SFType::HumanSniping);
    ASSERT_TRUE(a);
    // Copied because the next search overwrites `description`.
    const std::string first = description;
    auto b = CapacityCardFor(SFType::HumanSniping);
    ASSERT_TRUE(b);
    EXPECT_EQ(first, "Units available +2");
    EXPECT_EQ(description, "Units available +1");
}

TEST_F(SupportCards, AnOfferedTypeReadsTheMultiplierWhenChosen) {
    ModelGamePlay::sfExist = {SFType::TankRocket};
    auto card = CapacityCardFor(SFType::TankRocket);
    ASSERT_TRUE(card);
    EXPECT_EQ(description, "Units available +1");
    // Changed after the card was described with +1. The effect adds 4, so for an offered type the
    // amount is read when the card is chosen and can differ from the text shown.
    SetMultiplier(4);
    card->EffectAction();
    EXPECT_EQ(manager->GetCapacityByType(SFType::TankRocket), 4);
}

TEST_F(SupportCards, RatioCardsChangeTheManagersRatios) {
    struct Seen {
        std::string title, description, icon;
    };
    std::map<int, Seen> seen;
    // Stops as soon as the four indices have turned up; the limit of 200 draws keeps the loop
    // finite, and the assertion after it reports an index that did not appear.
    for (int i = 0; i < 200 && seen.size() < 4; ++i) {
        game::UpgradeSupportingForce card;
        // Taken first, as it draws the index that the title, icon and RandomIndex then refer to.
        const std::string d = card.GetDescription();
        seen[card.RandomIndex()] = {card.GetTitle(), d, card.GetTextureName()};
    }
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].title, "Support: Fire Rate");
    EXPECT_EQ(seen[0].icon, "SFUpShootSpeed");
    EXPECT_EQ(seen[1].icon, "SFUpHealth");
    EXPECT_EQ(seen[2].description, "Support units sent from now on hit harder");
    EXPECT_EQ(seen[3].icon, "SFUpAccuracy");

    struct Case {
        int index;
        float game::SupportingForceManager::*ratio;
        float after;
    };
    // The interval goes down by 0.25, since a shorter interval means faster fire; the other three
    // ratios go up by 0.25.
    const Case cases[] = {
        {0, &game::SupportingForceManager::attackIntervalRadio, 0.75f},
        {1, &game::SupportingForceManager::healthRatio, 1.25f},
        {2, &game::SupportingForceManager::damageRatio, 1.25f},
        {3, &game::SupportingForceManager::accuracyRatio, 1.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        manager->attackIntervalRadio = manager->healthRatio = manager->damageRatio = manager->accuracyRatio = 1.0f;
        game::UpgradeSupportingForce card;
        // Describing the same card again draws a new index, so the loop repeats until the wanted
        // one comes up. The comma operator makes the draw happen before the comparison.
        while (card.GetDescription(), card.RandomIndex() != c.index) {}
        card.EffectAction();
        EXPECT_FLOAT_EQ(manager->*c.ratio, c.after);
        // The sum without the changed ratio must be 3, that is three ratios still at 1.
        const float others = manager->attackIntervalRadio + manager->healthRatio + manager->damageRatio +
                             manager->accuracyRatio - manager->*c.ratio;
        EXPECT_FLOAT_EQ(others, 3.0f);
    }
}

TEST_F(SupportCards, FiveIntervalCardsGoBelowZero) {
    game::UpgradeSupportingForce card;
    // The count rises in the body, so draws of another index are skipped without being applied.
    for (int picks = 0; picks < 5;) {
        card.GetDescription();
        if (card.RandomIndex() != 0) continue;
        card.EffectAction();
        ++picks;
    }
    // Each pick subtracts 0.25 from the starting 1, and 1 - 5 * 0.25 = -0.25; the value is not
    // held at zero.
    EXPECT_FLOAT_EQ(manager->attackIntervalRadio, -0.25f);
}

TEST_F(SupportCards, WithoutAManagerTheCardsAreShownAndChangeNothing) {
    vk::Destroy(&manager->gameObject());
    // Runs a frame after the destroy request, so the manager is gone before the cards are made.
    engine.Frame(0.0f);
    game::UpgradeSupportingForceCapacity capacity;
    // The type is random here, and the number offered depends on it, so just the fixed part of the
    // text is compared.
    EXPECT_THAT(capacity.GetDescription(), testing::StartsWith("Units available +"));
    capacity.EffectAction();
    game::UpgradeSupportingForce ratio;
    ratio.GetDescription();
    ratio.EffectAction();
    // One error from each card for the absent manager.
    EXPECT_EQ(log.CountLevel(vk::LogLevel::Error), 2);
}

}  // namespace
}  // namespace cards_test
