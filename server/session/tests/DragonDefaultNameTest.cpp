// A dragon under its species' name follows the game's language; a name its
// keeper gave stays whatever the language.

#include "framework/SingleTone.h"
#include "framework/Text.h"
#include "gamedata/GameManager.h"
#include "server/testkit/EmberFixture.h"
#include "server/user/BrisaleUser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace Lumra {
namespace {

class DragonDefaultName : public TestKit::cEmberTest {
protected:
    std::u16string NameInMemory(std::uint32_t id)
    {
        const DragonInfo* dragon = user->FindDragonInfo(id);
        if (dragon == nullptr) {
            return u"(none)";
        }
        return std::u16string(dragon->name, std::find(dragon->name, dragon->name + DragonInfo::kNameSize, u'\0'));
    }
    std::string Stored(std::uint32_t id)
    {
        return Scalar("select name from dragon_info where user_id = " + std::to_string(account) +
                      " and pc_server_num = 0 and pc_char_slot_num = 0 and id = " + std::to_string(id));
    }
};

TEST_F(DragonDefaultName, TheSpeciesNameFollowsTheLanguageAndAGivenNameStays)
{
    ASSERT_EQ(NameInMemory(0), u"Hearthling Drake") << "made in an English game";
    struct Case {
        std::uint8_t language; // the language table's id
        const char16_t* name;  // the first dragon's, after the load
    };
    cGameManager& game = *cSingleTone<cGameManager>::GetInstance();
    auto loadIn = [&](const Case& c) {
        SCOPED_TRACE(int(c.language));
        ASSERT_TRUE(game.SaveConfig(c.language, 10, 10));
        ASSERT_TRUE(game.Init());
        ASSERT_NO_FATAL_FAILURE(LoadCharacter(0));
        EXPECT_EQ(NameInMemory(0), c.name);
        EXPECT_EQ(Stored(0), ToUtf8(c.name));
    };
    for (const Case& c : {Case{3, u"ハースリング・ドレイク"}, Case{2, u"Hearthling Drake"}}) {
        loadIn(c);
    }
    // Named by its keeper: the name stays in either language.
    Exec("update dragon_info set name = 'Cinder' where id = 0;");
    for (const Case& c : {Case{3, u"Cinder"}, Case{2, u"Cinder"}}) {
        loadIn(c);
    }
}

} // namespace
} // namespace Lumra
